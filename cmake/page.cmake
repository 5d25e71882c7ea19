# Makes the page, one HTML file that works from file:// and any static host, from
# src/page.html.in: into it go main.cpp, HTML-escaped with its pointer lines marked; the program's
# WebAssembly, in base64; and Emscripten's runtime, which decodes and starts it.
# Usage: cmake -DSHELL=page.html.in -DSOURCE=main.cpp -DRUNTIME=pointer-stride.js
#              -DWASM=pointer-stride.wasm -DNODE=node -DOUTPUT=pointer-stride.html -P page.cmake
file(READ ${SOURCE} page_source)
string(REPLACE "&" "&amp;" page_source "${page_source}")
string(REPLACE "<" "&lt;" page_source "${page_source}")
string(REPLACE ">" "&gt;" page_source "${page_source}")
# The lines a learner reads first, found by their form whatever the element types and names: the
# two arrays of four, the pointers to their first elements, and each pointer + n.
set(declaration " *[a-z][a-z ]*(\\* [a-z_]+ = [a-z_]+| [a-z_]+\\[4\\]{});")
string(REGEX REPLACE "\n(${declaration}[^\n]*|[^\n]* \\+ n;[^\n]*)" "\n<mark>\\1</mark>"
    page_source "${page_source}")

file(READ ${RUNTIME} page_runtime)
# CMake has no base64; Node, which runs Emscripten, has.
execute_process(COMMAND ${NODE} -e
        "process.stdout.write(require('fs').readFileSync(process.argv[1], 'base64'))" ${WASM}
    OUTPUT_VARIABLE page_wasm COMMAND_ERROR_IS_FATAL ANY)

configure_file(${SHELL} ${OUTPUT} @ONLY)
