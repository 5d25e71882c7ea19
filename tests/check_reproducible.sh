#!/bin/sh
# Fails unless two builds of the same source make byte-identical packages: built from copies in
# different folders, a second apart, under a different umask, time zone and locale, and, where
# this runs as root, the second by another user (nobody), so nothing of the builder's account or
# settings reaches a package.
# Usage: check_reproducible.sh SOURCE_DIR SOURCE_DATE_EPOCH GENERATOR [CMAKE_ARGUMENT...]
set -eu
source=$1 date=$2 generator=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The copies have no history of their own to date them by: both take the source's date.
export SOURCE_DATE_EPOCH="$date"

if [ "$(id -u)" -eq 0 ]; then
    other_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    other_user=""
fi

build() { # folder, user (a command prefix, or ""), umask, time zone, locale, then cmake arguments
    folder=$work/$1 as=$2 mask=$3 zone=$4 locale=$5
    shift 5
    mkdir "$folder"
    cp -R "$work/snapshot" "$folder/source"
    if [ -d "$work/tools" ]; then
        ln -s "$work/tools/node_modules" "$folder/source/node_modules"
    fi
    # Paths into the source, as a toolchain file's, go to the copy.
    for argument in "$@"; do
        case $argument in
        *"=$source"/*) argument="${argument%%=*}=$folder/source/${argument#*="$source"/}" ;;
        esac
        set -- "$@" "$argument"
        shift
    done
    if [ -n "$as" ]; then
        chown -R 65534:65534 "$folder"
    fi
    # shellcheck disable=SC2016 # expanded by the inner shell
    $as env HOME="$folder" TZ="$zone" LC_ALL="$locale" sh -c '
        umask "$1"
        folder=$2 generator=$3
        shift 3
        cmake -S "$folder/source" -B "$folder/tree" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_TESTING=OFF "$@" &&
            cmake --build "$folder/tree" &&
            cd "$folder/tree" && cpack -G "$generator" -B "$folder/out"
    ' sh "$mask" "$folder" "$generator" "$@" >"$folder.log" 2>&1 || {
        cat "$folder.log"
        exit 1
    }
}
# Both builds copy one snapshot of the source, taken once, whatever changes in it meanwhile.
mkdir "$work/snapshot"
tar -C "$source" --exclude=./build --exclude=./.git --exclude=./node_modules -cf - . |
    tar -C "$work/snapshot" -xf -
# The page is built with esbuild and closure from npm's packages, and the hosted page with the
# compiler, the WASI shim and the tar writer: both builds take one copy of them, where the other
# user can read it.
case " $* " in
*" -DPOINTER_STRIDE_PAGE=ON "*)
    for tool in esbuild @esbuild google-closure-compiler-linux @yowasp/clang @bjorn3/browser_wasi_shim nanotar; do
        if [ -d "$source/node_modules/$tool" ]; then
            mkdir -p "$work/tools/node_modules/$(dirname "$tool")"
            cp -R "$source/node_modules/$tool" "$work/tools/node_modules/$tool"
        fi
    done
    [ ! -d "$work/tools" ] || chmod -R a+rX "$work/tools"
    ;;
esac
build first "" 022 UTC C "$@"
sleep 1
build second-build "$other_user" 077 Pacific/Kiritimati C.UTF-8 "$@"
echo "second build by uid $(stat -c %u "$work/second-build/out")"

# The hosted page's archive is made by the build, beside the tree's packages.
for hosted in "$work"/first/tree/*-web-host.tar.gz; do
    [ -f "$hosted" ] && cp "$hosted" "$work/first/out/" &&
        cp "$work/second-build/tree/$(basename "$hosted")" "$work/second-build/out/"
done
status=0
for package in "$work"/first/out/*.*; do
    name=$(basename "$package")
    case $name in *.sha256) continue ;; esac
    if cmp "$package" "$work/second-build/out/$name"; then
        echo "identical: $name"
    else
        status=1
    fi
done
exit "$status"
