"""Writes a tarball or a ZIP from cpack again as its users should receive it.

cpack records each file as the builder has it: owned by the builder's uid and gid, and with the
modes the builder's umask left. Written again, every entry is owned by root (0) and has a mode of
the package's own: 755 for folders and programs, 644 for the rest. The names, their order, the
contents and the times stay as cpack made them, so any builder makes the same bytes.
Usage: python3 archive_owner.py PACKAGE.tar.gz|PACKAGE.zip
"""

import gzip
import io
import sys
import tarfile
import zipfile


def package_mode(is_folder, mode):
    return 0o755 if is_folder or mode & 0o111 else 0o644


def tarball(path):
    with tarfile.open(path) as old:
        entries = [(member, old.extractfile(member).read() if member.isfile() else None)
                   for member in old.getmembers()]
    with open(path, "wb") as file, \
            gzip.GzipFile(filename="", mode="wb", fileobj=file, mtime=0) as packed, \
            tarfile.open(fileobj=packed, mode="w", format=tarfile.GNU_FORMAT) as new:
        for member, data in entries:
            member.uid = member.gid = 0
            member.uname = member.gname = "root"
            member.mode = package_mode(member.isdir(), member.mode)
            new.addfile(member, io.BytesIO(data) if data is not None else None)


def zip_file(path):
    with zipfile.ZipFile(path) as old:
        entries = [(info, old.read(info)) for info in old.infolist()]
    with zipfile.ZipFile(path, "w") as new:
        for info, data in entries:
            # No extra fields: libarchive's carry the builder's uid and gid.
            fresh = zipfile.ZipInfo(info.filename, info.date_time)
            fresh.create_system = 3  # Unix, whose mode bits follow
            is_folder = info.is_dir()
            fresh.external_attr = (package_mode(is_folder, info.external_attr >> 16)
                                   | (0o040000 if is_folder else 0o100000)) << 16
            if is_folder:
                fresh.external_attr |= 0x10  # the MS-DOS folder flag
            fresh.compress_type = zipfile.ZIP_DEFLATED if data else zipfile.ZIP_STORED
            new.writestr(fresh, data, compresslevel=9)


if __name__ == "__main__":
    package = sys.argv[1]
    if package.endswith(".tar.gz"):
        tarball(package)
    elif package.endswith(".zip"):
        zip_file(package)
    else:
        sys.exit(f"archive_owner.py: not a tarball or a ZIP: {package}")
