# Makes the page, one HTML file that works from file:// and any static host, from
# web/page.html.in, where the program runs as soon as the places for its table and status are in
# the page. Into it go main.cpp, HTML-escaped with its lesson's lines marked, and the two element
# types its arrays are declared with, which the page's words name (also as #program-types, for
# the page's script); the program's WebAssembly, in base64 (#program-wasm); and Emscripten's
# runtime (#program-runtime), which holds the page's script and decodes and starts the program.
# The hosted page (host.cmake, which includes this) adds EDIT, its editor, with the form of an
# array that the editor's script reads an edited program's types by.
# Usage: cmake -DSHELL=page.html.in -DSOURCE=main.cpp -DRUNTIME=pointer-stride.js
#              -DWASM=pointer-stride.wasm -DNODE=node -DOUTPUT=pointer-stride.html -P page.cmake
file(READ ${SOURCE} page_source)
# The lines a learner reads first, found by their form whatever the element types and names: the
# two arrays of four, the pointers to their first elements, and each pointer + n. A type is one
# or more words, as in long double or std::int32_t.
set(type "[A-Za-z_][A-Za-z0-9_:]*( [A-Za-z_][A-Za-z0-9_:]*)*")
set(name "[A-Za-z_][A-Za-z0-9_]*")
set(array "(${type}) ${name}\\[4\\]( = )?{[^}\n]*};")
set(rest "${page_source}")
foreach(side IN ITEMS left right)
    string(REGEX MATCH "\n *${array}" declaration "${rest}")
    if(NOT declaration)
        message(FATAL_ERROR "${SOURCE} declares no ${side}-hand array of four in the form the page "
            "reads, as \"short shorts[4]{};\": the page names the element types from the two")
    endif()
    set(${side}_type ${CMAKE_MATCH_1})
    string(FIND "${rest}" "${declaration}" at)
    string(LENGTH "${declaration}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
if(rest MATCHES "\n *${array}")
    message(FATAL_ERROR "${SOURCE} declares more than two arrays of four: the page, which names "
        "the element types of two, would not know which")
endif()

string(REPLACE "&" "&amp;" page_source "${page_source}")
string(REPLACE "<" "&lt;" page_source "${page_source}")
string(REPLACE ">" "&gt;" page_source "${page_source}")
string(REGEX REPLACE "\n( *)((${array}|${type}\\* ${name} = ${name};)[^\n]*|[^ \n][^\n]* \\+ n;[^\n]*)"
    "\n\\1<mark>\\2</mark>" page_source "${page_source}")

file(READ ${RUNTIME} page_runtime)
# CMake has no base64; Node, which runs Emscripten, has.
execute_process(COMMAND ${NODE} -e
        "process.stdout.write(require('fs').readFileSync(process.argv[1], 'base64'))" ${WASM}
    OUTPUT_VARIABLE page_wasm COMMAND_ERROR_IS_FATAL ANY)

set(page_edit "")
if(EDIT)
    string(REPLACE "&" "&amp;" array_form "${array}")
    string(REPLACE "\"" "&quot;" array_form "${array_form}")
    file(READ ${EDIT} page_edit)
    string(CONFIGURE "${page_edit}" page_edit @ONLY)
endif()
configure_file(${SHELL} ${OUTPUT} @ONLY)
# configure_file leaves a page that did not change with its old time, older than what it was made
# from, and the build would make it again every time.
file(TOUCH ${OUTPUT})
