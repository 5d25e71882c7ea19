#!/bin/sh
# Fails unless the ELF executable carries each hardening feature named after it: pie, relro, now,
# stack-protector, fortify, noexecstack, and static (no dynamic loader, no shared library). The
# build names those its compiler and flags can give. Names each that is missing. The symbols are
# read from the whole symbol table, so a static program, which has no dynamic one, is judged alike.
set -u
binary=$1
shift
headers=$(readelf -hlW "$binary") || exit 1
dynamic=$(readelf -dW "$binary") || exit 1
symbols=$(readelf -sW "$binary") || exit 1
missing=0

has() { printf '%s\n' "$1" | grep -Eq "$2"; }
for feature in "$@"; do
    case $feature in
    pie) description="position-independent executable"
        has "$dynamic" 'FLAGS_1.*[: ]PIE' ;;
    relro) description="RELRO segment"
        has "$headers" '^ *GNU_RELRO ' ;;
    now) description="immediate binding (-z now)"
        has "$dynamic" '\(BIND_NOW\)|FLAGS.*[: ]BIND_NOW|FLAGS_1.*[: ]NOW' ;;
    stack-protector) description="stack protector"
        has "$symbols" ' __stack_chk_fail(@|$)' ;;
    fortify) description="fortified calls (_FORTIFY_SOURCE)"
        has "$symbols" ' __[a-z]+_chk(@|$)' ;;
    noexecstack) description="non-executable stack"
        has "$headers" '^ *GNU_STACK( +[^ ]+){5} +RW +' ;;
    static) description="static (no interpreter, no shared library)"
        ! has "$headers" '^ *INTERP ' && ! has "$dynamic" '\(NEEDED\)' ;;
    "") continue ;;
    *) echo "unknown feature: $feature" >&2
        exit 2 ;;
    esac
    if [ $? -eq 0 ]; then
        echo "ok: $description"
    else
        echo "missing: $description"
        missing=1
    fi
done
exit "$missing"
