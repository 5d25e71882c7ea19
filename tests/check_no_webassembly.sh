#!/bin/sh
# Fails unless the Emscripten program, started by Node with no WebAssembly, says why in one line
# that starts "pointer-stride: " on standard error, writes nothing on standard output, and exits
# with status 1, as a C program that cannot start would.
# Usage: check_no_webassembly.sh NODE PROGRAM.js
set -u
node=$1 program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$node" --no-expose-wasm "$program" >"$work/out" 2>"$work/err"
status=$?
echo "status $status, $(wc -c <"$work/out") bytes on standard output, standard error:"
cat "$work/err"
[ "$status" = 1 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 1 ] &&
    grep -q '^pointer-stride: ' "$work/err"
