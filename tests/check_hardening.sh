#!/bin/sh
# Fails unless the ELF executable carries Debian's hardening: PIE, full RELRO, a stack protector,
# fortified C library calls and a non-executable stack. Names each that is missing.
set -u
binary=$1
headers=$(readelf -hlW "$binary") || exit 1
dynamic=$(readelf -dW "$binary") || exit 1
symbols=$(readelf --dyn-syms -W "$binary") || exit 1
missing=0

require() { # description, then a command that succeeds when it is there
    description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "missing: $description"
        missing=1
    fi
}
has() { printf '%s\n' "$1" | grep -Eq "$2"; }

require "position-independent executable" has "$dynamic" 'FLAGS_1.*[: ]PIE'
require "RELRO segment" has "$headers" '^ *GNU_RELRO '
require "immediate binding (-z now)" has "$dynamic" '\(BIND_NOW\)|FLAGS.*[: ]BIND_NOW|FLAGS_1.*[: ]NOW'
require "stack protector" has "$symbols" ' __stack_chk_fail(@|$)'
require "fortified calls (_FORTIFY_SOURCE)" has "$symbols" ' __[a-z]+_chk(@|$)'
require "non-executable stack" has "$headers" '^ *GNU_STACK( +[^ ]+){5} +RW +'
exit "$missing"
