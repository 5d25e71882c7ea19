# Makes the hosted page: a folder that a teacher serves, where a learner edits main.cpp, compiles
# it in the browser and runs it, and the same folder as a .tar.gz. In it go the page with its
# editor (index.html, page.cmake's page with src/edit.html), the editor's scripts, the compiler
# from npm (@yowasp/clang) with its resources trimmed to what compiling C++ needs, the WASI shim
# (@bjorn3/browser_wasi_shim), the service worker, and the licences of all of it, from Debian's
# copyright files of the same libraries and from the npm packages. The large files get a .gz
# beside them, which a server may send in their place. Every file is dated SOURCE_DATE_EPOCH and
# owned by root in the archive, so the same source makes the same bytes.
# Usage: cmake -DPROJECT=source -DNAME=pointer-stride-1.0.0-web-host -DDESTINATION=build/web
#              -DEPOCH=seconds -DFLAGS=flag;... -DREADME=README.txt -DTAR=tar -DGZIP=gzip
#              [page.cmake's -D...] -P host.cmake
set(folder ${DESTINATION}/${NAME})
set(modules ${PROJECT}/node_modules)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder}/clang ${folder}/shim ${folder}/LICENSES)

file(GLOB compiler ${modules}/@yowasp/clang/gen/*.wasm)
file(COPY ${modules}/@yowasp/clang/gen/bundle.js ${compiler} DESTINATION ${folder}/clang)
execute_process(COMMAND ${NODE} ${PROJECT}/cmake/host/trim.mjs
        ${modules}/@yowasp/clang/gen/llvm-resources.tar ${folder}/clang/llvm-resources.tar ${EPOCH}
    WORKING_DIRECTORY ${PROJECT} OUTPUT_VARIABLE trimmed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "kept [^\n]*" trimmed "${trimmed}")
message(STATUS "Compiler's resources: ${trimmed}")
file(GLOB shim ${modules}/@bjorn3/browser_wasi_shim/dist/*.js)
file(COPY ${shim} DESTINATION ${folder}/shim)
file(COPY ${PROJECT}/src/edit.js ${PROJECT}/src/edit.css ${PROJECT}/src/compile.js
    ${PROJECT}/src/run.js ${PROJECT}/src/sw.js ${PROJECT}/LICENSE DESTINATION ${folder})
file(COPY ${README} DESTINATION ${folder})

# The licences, each under the name of what it covers. LLVM, Clang and LLD are the compiler;
# libc++, libc++abi and compiler-rt, LLVM's libraries, and wasi-libc are in every program it
# makes. Debian's copyright files name the full texts they lean on, which come too.
function(copy_licence name)
    file(GLOB found ${ARGN})
    if(found)
        list(SORT found)
        list(GET found 0 found)
    else()
        message(FATAL_ERROR "No licence text for ${name} (looked for ${ARGN}): install the "
            "Debian packages that the web preset lists")
    endif()
    file(COPY_FILE ${found} ${folder}/LICENSES/${name}.txt)
endfunction()
copy_licence(LLVM /usr/share/doc/llvm-[0-9]*/copyright)
copy_licence(libc++ /usr/share/doc/libc++-[0-9]*-dev-wasm32/copyright)
copy_licence(libc++abi /usr/share/doc/libc++abi-[0-9]*-dev-wasm32/copyright)
copy_licence(compiler-rt /usr/share/doc/libclang-rt-[0-9]*-dev-wasm32/copyright)
copy_licence(wasi-libc /usr/share/doc/wasi-libc/copyright)
copy_licence(Apache-2.0 /usr/share/common-licenses/Apache-2.0)
copy_licence(CC0-1.0 /usr/share/common-licenses/CC0-1.0)
copy_licence(browser_wasi_shim-MIT ${modules}/@bjorn3/browser_wasi_shim/LICENSE-MIT)
copy_licence(browser_wasi_shim-Apache-2.0 ${modules}/@bjorn3/browser_wasi_shim/LICENSE-APACHE)
# @yowasp/clang's package.json says ISC and names its author, but it carries no text: the ISC
# licence's own words, with that name.
file(READ ${modules}/@yowasp/clang/package.json yowasp)
string(JSON yowasp_author GET "${yowasp}" author)
string(JSON yowasp_licence GET "${yowasp}" license)
string(JSON compiler_version GET "${yowasp}" version)
if(NOT yowasp_licence STREQUAL "ISC")
    message(FATAL_ERROR "@yowasp/clang now says its licence is ${yowasp_licence}, not ISC")
endif()
file(WRITE ${folder}/LICENSES/yowasp-clang.txt "@yowasp/clang, the ISC licence, as its package.json \
names it

Copyright (c) ${yowasp_author}

Permission to use, copy, modify, and/or distribute this software for any
purpose with or without fee is hereby granted, provided that the above
copyright notice and this permission notice appear in all copies.

THE SOFTWARE IS PROVIDED \"AS IS\" AND THE AUTHOR DISCLAIMS ALL WARRANTIES
WITH REGARD TO THIS SOFTWARE INCLUDING ALL IMPLIED WARRANTIES OF
MERCHANTABILITY AND FITNESS. IN NO EVENT SHALL THE AUTHOR BE LIABLE FOR
ANY SPECIAL, DIRECT, INDIRECT, OR CONSEQUENTIAL DAMAGES OR ANY DAMAGES
WHATSOEVER RESULTING FROM LOSS OF USE, DATA OR PROFITS, WHETHER IN AN
ACTION OF CONTRACT, NEGLIGENCE OR OTHER TORTIOUS ACTION, ARISING OUT OF
OR IN CONNECTION WITH THE USE OR PERFORMANCE OF THIS SOFTWARE.
")

# A .gz beside each large file, for a server that sends it in its place.
file(GLOB large ${folder}/clang/*)
foreach(file IN LISTS large)
    file(SIZE ${file} size)
    if(size GREATER 100000)
        execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()

# What the first run fetches, which the page says before it: all but the page and what it loads
# at once; and of it, what the progress counts, the compiler's own files.
file(GLOB_RECURSE fetched LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
set(fetch_bytes 0)
set(fetch_compressed 0)
set(fetch_progress 0)
foreach(file IN LISTS fetched)
    if(file MATCHES "^(index.html|edit\\.|sw\\.js|README|LICENSE)|\\.gz$")
        continue()
    endif()
    file(SIZE ${folder}/${file} size)
    set(sent ${size})
    if(EXISTS ${folder}/${file}.gz)
        file(SIZE ${folder}/${file}.gz sent)
    endif()
    math(EXPR fetch_bytes "${fetch_bytes} + ${size}")
    math(EXPR fetch_compressed "${fetch_compressed} + ${sent}")
    if(file MATCHES "^clang/.*\\.(wasm|tar)$")
        math(EXPR fetch_progress "${fetch_progress} + ${size}")
    endif()
endforeach()
math(EXPR megabytes "(${fetch_bytes} + 500000) / 1000000")
math(EXPR compressed_megabytes "(${fetch_compressed} + 500000) / 1000000")
set(fetch_size "${megabytes} MB (${compressed_megabytes} MB where the server sends it compressed)")
# Each word of the command unbroken on a narrow screen, where a line would break at a hyphen.
list(TRANSFORM FLAGS PREPEND "<span>" OUTPUT_VARIABLE edit_flags)
list(TRANSFORM edit_flags APPEND "</span>")
list(JOIN edit_flags " " edit_flags)

# How to serve the folder, as its README says it: the command on the README's one indented line,
# and the address after "open".
file(READ ${README} readme)
string(REGEX MATCH "\n    ([^\r\n]+)" serve_command "${readme}")
set(serve_command ${CMAKE_MATCH_1})
string(REGEX MATCH "open (http://[^ \r\n]+/)" serve_address "${readme}")
set(serve_address ${CMAKE_MATCH_1})
if(NOT serve_command OR NOT serve_address)
    message(FATAL_ERROR "${README} no longer says how to serve the folder as the page reads it")
endif()
set(EDIT ${PROJECT}/src/edit.html)
set(OUTPUT ${folder}/index.html)
include(${PROJECT}/cmake/page.cmake)

# The archive: sorted, dated and owned alike whoever builds it, readable by all.
execute_process(COMMAND ${TAR} --create --format=gnu --sort=name --mtime=@${EPOCH}
        --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX --file=- ${NAME}
    COMMAND ${GZIP} -9 -n
    WORKING_DIRECTORY ${DESTINATION} OUTPUT_FILE ${DESTINATION}/${NAME}.tar.gz
    COMMAND_ERROR_IS_FATAL ANY)
# With a SHA-256 file beside it, as cpack writes one beside each package.
file(SHA256 ${DESTINATION}/${NAME}.tar.gz archive_sha256)
file(WRITE ${DESTINATION}/${NAME}.tar.gz.sha256 "${archive_sha256}  ${NAME}.tar.gz\n")
