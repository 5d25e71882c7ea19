#!/bin/sh
# Makes a package from a build tree with cpack, checks its SHA-256 checksum file, unpacks it (an
# RPM is installed into a scratch root with rpm itself), checks that it holds what it should (and,
# for a .deb, that lintian finds no error; for an RPM, that rpmlint finds none but the missing
# signature), then runs the table tests against the packaged program, and removes an RPM again.
# A ZIP holds the program at its top, beside README.txt and LICENSE; the others the Unix tree. The
# README must name and link only what the package holds.
# Usage: check_package.sh BUILD_TREE DEB|RPM|TGZ|ZIP VERSION PROGRAM_FILE_NAME TABLE_TEST
#        [EMULATOR...]
set -eu
build=$1 generator=$2 version=$3 program=$4 table_test=$5
shift 5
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
    # Its changelog is the project's, and its copyright a licence file.
    rpm -qp --changelog "$package"
    if rpm -qp --changelog "$package" | grep -i cpack; then
        exit 1
    fi
    rpm -qp --changelog "$package" | grep -qE "^\* .* - $version-[0-9]+\$"
    rpm -qp --qf '[%{FILENAMES} %{FILEFLAGS:fflags}\n]' "$package" |
        grep -qE '/copyright [^ ]*l'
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
    # Owned by root, not by whoever built it.
    if tar tvzf "$package" | grep -v ' root/root '; then
        echo "entries not owned by root/root"
        exit 1
    fi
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
    readme=README.txt
    files="$program $readme LICENSE"
else
    program=bin/$program
    docs=share/doc/pointer-stride
    readme=$docs/README
    files="$program share/man/man1/pointer-stride.1.gz $readme $docs/copyright $docs/changelog.gz"
fi
for file in $files; do
    if [ ! -f "$prefix/$file" ]; then
        echo "missing from $(basename "$package"): $file"
        exit 1
    fi
done
echo "$(basename "$package") holds: $files"
# Every file the README names, and every relative link in it, is in the package.
folder=$(dirname "$prefix/$readme")
for link in $(sed -n 's/.*](\([^)#]*\)).*/\1/p; s/.*\(src\|href\)="\([^"#]*\)".*/\2/p' \
    "$prefix/$readme" | grep -v '^[a-z]*:'); do
    if [ ! -e "$folder/$link" ]; then
        echo "$readme links $link, which is not in the package"
        exit 1
    fi
done
for named in $(sed -n 's/^\([^ ]*[./][^ ]*\)  .*/\1/p' "$prefix/$readme" | tr -d '\r'); do
    if [ ! -e "$prefix/$named" ]; then
        echo "$readme names $named, which is not in the package"
        exit 1
    fi
done
if [ "$generator" = ZIP ] && ! grep -q "$(printf '\r')\$" "$prefix/$readme"; then
    echo "$readme has no CR LF line ends"
    exit 1
fi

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
