#!/bin/sh
# Makes a package from a build tree with cpack, checks its SHA-256 checksum file, unpacks it (an
# RPM is installed into a scratch root with rpm itself), checks that it holds what it should (and,
# for a .deb, that lintian finds no error; for an RPM, that rpmlint finds none but the missing
# signature), then runs the table tests against the packaged program, and removes an RPM again.
# A ZIP holds the program at its top, beside README.md and LICENSE; the others the Unix tree.
# Usage: check_package.sh BUILD_TREE DEB|RPM|TGZ|ZIP PROGRAM_FILE_NAME TABLE_TEST [EMULATOR...]
set -eu
build=$1 generator=$2 program=$3 table_test=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$work/out" >"$work/cpack.log" 2>&1
then
    cat "$work/cpack.log"
    exit 1
fi
(cd "$work/out" && sha256sum -c ./*.sha256)
mkdir "$work/root"
case $generator in
DEB)
    package=$(echo "$work"/out/*.deb)
    dpkg-deb -x "$package" "$work/root"
    prefix=$work/root/usr
    ;;
RPM)
    package=$(echo "$work"/out/*.rpm)
    rpm -qpi "$package"
    rpm -qlp "$package"
    # Its metadata is the project's, none of cpack's defaults.
    if rpm -qpi "$package" | grep -iE 'cpack|unknown|no package description'; then
        exit 1
    fi
    [ "$(rpm -qp --qf '%{LICENSE}' "$package")" = MIT ]
    # rpm sets each file's owner, which only root may.
    if [ "$(id -u)" -eq 0 ]; then
        rpm --root "$work/root" --nodeps -i "$package"
    else
        echo "not root: unpacked with rpm2cpio, not installed"
        (cd "$work/root" && rpm2cpio "$package" | cpio -idm --quiet)
    fi
    prefix=$work/root/usr
    ;;
TGZ)
    package=$(echo "$work"/out/*.tar.gz)
    (cd "$work/root" && tar xzf "$package")
    prefix=$(echo "$work"/root/*)
    ;;
ZIP)
    package=$(echo "$work"/out/*.zip)
    (cd "$work/root" && cmake -E tar xf "$package")
    prefix=$(echo "$work"/root/*)
    ;;
*)
    echo "unknown generator $generator" >&2
    exit 2
    ;;
esac
if [ "$generator" = ZIP ]; then
    files="$program README.md LICENSE"
else
    program=bin/$program
    docs=share/doc/pointer-stride
    files="$program share/man/man1/pointer-stride.1.gz $docs/README.md $docs/copyright
           $docs/changelog.gz"
fi
for file in $files; do
    if [ ! -f "$prefix/$file" ]; then
        echo "missing from $(basename "$package"): $file"
        exit 1
    fi
done
echo "$(basename "$package") holds: $files"

case $generator in
DEB)
    lintian --fail-on error "$package"
    echo "lintian: no error"
    ;;
RPM)
    # Packages are not signed here.
    lint=$(rpmlint -c "$(dirname "$0")/rpmlint.toml" "$package" || true)
    printf '%s\n' "$lint"
    if printf '%s\n' "$lint" | grep ': E: ' | grep -v ': E: no-signature$'; then
        exit 1
    fi
    echo "rpmlint: no error but no-signature"
    ;;
esac

POINTER_STRIDE_BIN=$prefix/$program "$@" "$table_test"

if [ "$generator" = RPM ] && [ "$(id -u)" -eq 0 ]; then
    rpm --root "$work/root" -e pointer-stride
    if [ -e "$prefix/$program" ]; then
        echo "rpm -e left $program behind"
        exit 1
    fi
    echo "removed with rpm -e"
fi
