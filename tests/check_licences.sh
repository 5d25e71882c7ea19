#!/bin/sh
# Fails unless the hosted page's folder carries the licence of everything it serves: for each
# part found in the folder, its text under LICENSES/, with words that only that licence has.
# Usage: check_licences.sh FOLDER
set -eu
folder=$1
resources=$(tar -tf "$folder/clang/llvm-resources.tar")
status=0
# needs PART, WHAT SHOWS IT IS SERVED (a test), LICENCE FILE, WORDS
needs() {
    part=$1 served=$2 licence=$folder/LICENSES/$3 words=$4
    if ! eval "$served"; then
        echo "not served: $part"
    elif [ -s "$licence" ] && grep -q -- "$words" "$licence"; then
        echo "ok: $part, in LICENSES/$3"
    else
        echo "FAILED: $part is served, but LICENSES/$3 is missing or is not its licence"
        status=1
    fi
}
has() { printf '%s\n' "$resources" | grep -q -- "$1"; }
needs "LLVM, Clang and LLD" '[ -f "$folder/clang/llvm.core.wasm" ]' LLVM.txt "LLVM Exceptions"
needs "the Apache licence that LLVM's, wasi-libc's and the shim's name" \
    '[ -f "$folder/clang/llvm.core.wasm" ]' Apache-2.0.txt "TERMS AND CONDITIONS FOR USE"
needs libc++ 'has "^include/c++/v1/"' libc++.txt "LLVM Exceptions"
needs libc++abi 'has "/libc++abi\.a$"' libc++abi.txt "LLVM Exceptions"
needs compiler-rt 'has "/libclang_rt\."' compiler-rt.txt "LLVM Exceptions"
needs wasi-libc 'has "/libc\.a$"' wasi-libc.txt "wasi-libc"
needs "the CC0 that wasi-libc's names" 'has "/libc\.a$"' CC0-1.0.txt "CC0 1.0 Universal"
needs @yowasp/clang '[ -f "$folder/clang/bundle.js" ]' yowasp-clang.txt "Permission to use, copy"
needs "@bjorn3/browser_wasi_shim (MIT)" '[ -f "$folder/shim/index.js" ]' \
    browser_wasi_shim-MIT.txt "Permission is hereby granted"
needs "@bjorn3/browser_wasi_shim (Apache)" '[ -f "$folder/shim/index.js" ]' \
    browser_wasi_shim-Apache-2.0.txt "TERMS AND CONDITIONS FOR USE"
if grep -q "MIT License" "$folder/LICENSE"; then
    echo "ok: pointer-stride, in LICENSE"
else
    echo "FAILED: pointer-stride's LICENSE is missing"
    status=1
fi
exit "$status"
