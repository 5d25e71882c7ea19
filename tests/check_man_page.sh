#!/bin/sh
# Fails if groff has anything to say about the man page: every warning is turned on.
set -u
output=$(groff -man -ww -z "$1" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    printf '%s\n' "$output"
    exit 1
fi
echo "ok: $1 renders with no warning"
