#!/bin/sh
# Fails unless a new changelog entry reaches the packages of a build tree that already exists:
# a copy of the source is configured, built and packaged, given a new top entry, then built and
# packaged again in the same tree, and the package's name, its maintainer and the man page must
# carry the new entry. The tree is the one a packager makes, with no tests and so no GoogleTest.
# Usage: check_new_version.sh SOURCE_DIR [CMAKE_ARGUMENT...]
set -eu
source=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
tar -C "$source" --exclude=./build --exclude=./.git --exclude=./node_modules -cf - . |
    tar -C "$work/source" -xf -
tree=$work/tree

package() { # the version the tree's tarball is named by
    (cd "$tree" && cpack -G TGZ -B "$work/out" >"$work/cpack.log") || {
        cat "$work/cpack.log"
        exit 1
    }
    for file in "$work"/out/pointer-stride-*.tar.gz; do
        basename "$file" | sed 's/^pointer-stride-\([^-]*\)-.*/\1/'
    done
    rm -rf "$work/out"
}
expect() { # what, found, wanted
    if [ "$2" != "$3" ]; then
        echo "after a new changelog entry, $1 is '$2', not '$3'" >&2
        exit 1
    fi
    echo "$1: $2"
}

cmake -S "$work/source" -B "$tree" -DBUILD_TESTING=OFF "$@" >"$work/configure.log" || {
    cat "$work/configure.log"
    exit 1
}
if grep -qi '^gtest' "$tree/CMakeCache.txt"; then
    echo "a tree with no tests looked for GoogleTest:" >&2
    grep -i '^gtest' "$tree/CMakeCache.txt" >&2
    exit 1
fi
cmake --build "$tree" >"$work/build.log" || {
    cat "$work/build.log"
    exit 1
}
first=$(package)

changelog=$work/source/docs/changelog
{
    printf 'pointer-stride (9.8.7) unstable; urgency=medium\n\n  * A release to test by.\n\n'
    printf ' -- New Maintainer <new@example.org>  Mon, 21 Dec 2026 10:00:00 +0000\n\n'
    cat "$changelog"
} >"$changelog.new"
mv "$changelog.new" "$changelog"
cmake --build "$tree" >"$work/build.log" || {
    cat "$work/build.log"
    exit 1
}
echo "first version: $first"
expect "the package's version" "$(package)" 9.8.7
expect "the packages' maintainer" \
    "$(sed -n 's/^set(CPACK_PACKAGE_CONTACT "\(.*\)")$/\1/p' "$tree/CPackConfig.cmake")" \
    "New Maintainer <new@example.org>"
expect "the man page's version" \
    "$(sed -n 's/^\.TH [^ ]* [^ ]* [^ ]* "pointer-stride \([^"]*\)".*/\1/p' "$tree/pointer-stride.1")" \
    9.8.7
