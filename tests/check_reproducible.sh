#!/bin/sh
# Fails unless two builds of the same source make byte-identical packages: built in different
# folders, a second apart, under a different umask, time zone and locale.
# Usage: check_reproducible.sh SOURCE_DIR GENERATOR [CMAKE_ARGUMENT...]
set -eu
source=$1 generator=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() { # folder, umask, time zone, locale, then cmake arguments
    folder=$1 mask=$2 zone=$3 locale=$4
    shift 4
    mkdir -p "$work/$folder"
    (
        umask "$mask"
        export TZ="$zone" LC_ALL="$locale"
        cmake -S "$source" -B "$work/$folder/tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
            "$@"
        cmake --build "$work/$folder/tree"
        cd "$work/$folder/tree" && cpack -G "$generator" -B "$work/$folder/out"
    ) >"$work/$folder.log" 2>&1 || { cat "$work/$folder.log"; exit 1; }
}
build first 022 UTC C "$@"
sleep 1
build second-build 077 Pacific/Kiritimati C.UTF-8 "$@"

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
