#!/bin/sh
# Fails unless the program writes its whole table to stdout in exactly one write(2) or writev(2),
# with stdout a terminal (through script(1)), a pipe and a file. Needs strace.
# Usage: check_single_write.sh [RUNNER...] PROGRAM
# A runner (Node, for WebAssembly) may write from threads of its own, which strace follows; a
# write of no bytes carries nothing of the table and is not counted.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command=""
for word in "$@"; do
    command="$command '$word'"
done
status=0
for target in terminal pipe file; do
    trace="strace -f -o '$work/trace' -e trace=write,writev $command"
    case $target in
    terminal) script -qec "$trace" /dev/null >/dev/null ;;
    pipe) sh -c "$trace" | cat >/dev/null ;;
    file) sh -c "$trace" >"$work/out" ;;
    esac
    count=$(grep -cE '^([0-9]+ +)?writev?\(1, .*= [1-9][0-9]*$' "$work/trace")
    echo "write(2) calls to stdout, stdout a $target: $count"
    [ "$count" = 1 ] || status=1
done
exit "$status"
