# Makes the hosted page's folder, which a teacher serves, where a learner edits main.cpp, compiles
# it in the browser and runs it. In it go the page with its editor (index.html, page.cmake's page
# with web/edit.html), the front end's files (PAGE_FILES, what the page loads at once, and
# RUN_FILES, what the first run fetches), the compiler as compiler.cmake prepared it, the WASI
# shim (@bjorn3/browser_wasi_shim), files.json (what the service worker keeps at once), and the
# licences of all of it, from Debian's copyright files of the same libraries and from the npm
# packages.
# Usage: cmake -DPROJECT=source -DFOLDER=build/web/pointer-stride-1.0.0-web-host
#              -DCOMPILER=compiler.cmake's folder -DPAGE_FILES=file;... -DRUN_FILES=file;...
#              -DFLAGS=flag;... -DLINK_FLAGS=flag;... -DFACTS_FLAGS=flag;... -DREADME=README.txt
#              -DSERVE_COMMAND=command -DSERVE_ADDRESS=address [page.cmake's -D...] -P host.cmake
set(modules ${PROJECT}/node_modules)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/shim ${FOLDER}/LICENSES)
file(COPY ${COMPILER}/clang DESTINATION ${FOLDER})
file(GLOB shim ${modules}/@bjorn3/browser_wasi_shim/dist/*.js)
file(COPY ${shim} DESTINATION ${FOLDER}/shim)
list(TRANSFORM PAGE_FILES PREPEND ${PROJECT}/web/ OUTPUT_VARIABLE page_files)
list(TRANSFORM RUN_FILES PREPEND ${PROJECT}/web/ OUTPUT_VARIABLE run_files)
file(COPY ${page_files} ${run_files} ${PROJECT}/LICENSE ${README} DESTINATION ${FOLDER})
# What the service worker keeps when it is installed: the page and what it loads at once, which
# came before the worker was there to keep them.
list(TRANSFORM PAGE_FILES PREPEND "\"" OUTPUT_VARIABLE kept)
list(TRANSFORM kept APPEND "\"")
list(JOIN kept ", " kept)
file(WRITE ${FOLDER}/files.json "{ \"page\": [\"./\", ${kept}] }\n")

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
    file(COPY_FILE ${found} ${FOLDER}/LICENSES/${name}.txt)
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
configure_file(${PROJECT}/docs/licences/ISC.txt.in ${FOLDER}/LICENSES/yowasp-clang.txt @ONLY)

# What the first run fetches, which the page says before it: all that is served but the page and
# what it loads at once (and the documents beside them); and of it, what the progress counts, the
# compiler's own files.
file(GLOB_RECURSE fetched LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
cmake_path(GET README FILENAME readme_name)
list(REMOVE_ITEM fetched index.html files.json LICENSE ${readme_name} ${PAGE_FILES})
list(FILTER fetched EXCLUDE REGEX "^LICENSES/|\\.gz$")
set(fetch_bytes 0)
set(fetch_compressed 0)
set(fetch_progress 0)
foreach(file IN LISTS fetched)
    file(SIZE ${FOLDER}/${file} size)
    set(sent ${size})
    if(EXISTS ${FOLDER}/${file}.gz)
        file(SIZE ${FOLDER}/${file}.gz sent)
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
foreach(flags IN ITEMS FLAGS LINK_FLAGS FACTS_FLAGS)
    list(TRANSFORM ${flags} PREPEND "<span>" OUTPUT_VARIABLE words)
    list(TRANSFORM words APPEND "</span>")
    list(JOIN words " " edit_${flags})
endforeach()

# How to serve the folder, as its README says it too (cmake/install.cmake).
set(serve_command ${SERVE_COMMAND})
set(serve_address ${SERVE_ADDRESS})
set(EDIT ${PROJECT}/web/edit.html)
set(OUTPUT ${FOLDER}/index.html)
include(${CMAKE_CURRENT_LIST_DIR}/page.cmake)
