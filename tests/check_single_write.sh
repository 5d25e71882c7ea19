#!/bin/sh
# Fails unless the program writes its whole table to stdout in exactly one write(2), with stdout a
# terminal (through script(1)), a pipe and a file. Needs strace.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in terminal pipe file; do
    case $target in
    terminal) script -qec "strace -o '$work/trace' -e trace=write '$program'" /dev/null >/dev/null ;;
    pipe) strace -o "$work/trace" -e trace=write "$program" | cat >/dev/null ;;
    file) strace -o "$work/trace" -e trace=write "$program" >"$work/out" ;;
    esac
    count=$(grep -c '^write(1,' "$work/trace")
    echo "write(2) calls to stdout, stdout a $target: $count"
    [ "$count" = 1 ] || status=1
done
exit "$status"
