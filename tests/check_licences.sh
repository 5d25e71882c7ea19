#!/bin/sh
# Fails unless the hosted page's folder carries the licence of everything it serves: for each
# part found among its files or in the compiler's resources, its text under LICENSES/, with words
# that only that licence has.
# Usage: check_licences.sh FOLDER
set -eu
folder=$1
served=$(
    cd "$folder" && find . -type f | sed 's,^\./,,'
    tar -tf clang/llvm-resources.tar | sed 's,^,resources/,'
)
status=0
# needs PART, PATTERN OF WHAT IS SERVED OF IT, LICENCE FILE, WORDS OF THAT LICENCE
needs() {
    if ! printf '%s\n' "$served" | grep -q -- "$2"; then
        echo "not served: $1"
    elif [ -s "$folder/$3" ] && grep -q -- "$4" "$folder/$3"; then
        echo "ok: $1, in $3"
    else
        echo "FAILED: $1 is served, but $3 is missing or is not its licence"
        status=1
    fi
}
needs pointer-stride '^index\.html$' LICENSE "MIT License"
needs "LLVM, Clang and LLD" '^clang/llvm\.core\.wasm$' LICENSES/LLVM.txt "LLVM Exceptions"
needs "the Apache licence that LLVM's, wasi-libc's and the shim's name" \
    '^clang/llvm\.core\.wasm$' LICENSES/Apache-2.0.txt "TERMS AND CONDITIONS FOR USE"
needs libc++ '^resources/include/c++/v1/' LICENSES/libc++.txt "LLVM Exceptions"
needs libc++abi '/libc++abi\.a$' LICENSES/libc++abi.txt "LLVM Exceptions"
needs compiler-rt '/libclang_rt\.' LICENSES/compiler-rt.txt "LLVM Exceptions"
needs wasi-libc '^resources/lib/.*/libc\.a$' LICENSES/wasi-libc.txt "wasi-libc"
needs "the CC0 that wasi-libc's names" '^resources/lib/.*/libc\.a$' LICENSES/CC0-1.0.txt \
    "CC0 1.0 Universal"
needs @yowasp/clang '^clang/bundle\.js$' LICENSES/yowasp-clang.txt "Permission to use, copy"
needs "@bjorn3/browser_wasi_shim (MIT)" '^shim/' LICENSES/browser_wasi_shim-MIT.txt \
    "Permission is hereby granted"
needs "@bjorn3/browser_wasi_shim (Apache)" '^shim/' LICENSES/browser_wasi_shim-Apache-2.0.txt \
    "TERMS AND CONDITIONS FOR USE"
exit "$status"
