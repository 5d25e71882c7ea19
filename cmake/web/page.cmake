# Makes the page, one HTML file that works from file:// and any static host, from
# web/page.html.in, where the program runs as soon as the places for its table and status are in
# the page. Into it go main.cpp, HTML-escaped with its lesson's lines marked, and what the
# compiler recorded of what it prints: the arrays its printed addresses point into, in words, and
# for the page's script (#program-facts), which reads the run's columns by them; the program's WebAssembly, as
# text (#program-wasm, web/wasm-text.js); and Emscripten's runtime (#program-runtime), which holds
# the page's script and decodes and starts the program. The hosted page (host.cmake, which
# includes this) adds EDIT, its editor.
# Usage: cmake -DSHELL=page.html.in -DSOURCE=main.cpp -DIR=main.ll -DRUNTIME=pointer-stride.js
#              -DWASM=pointer-stride.wasm -DSTYLE=page-style.css -DNODE=node
#              -DOUTPUT=pointer-stride.html -P page.cmake
# What the page says of main.cpp comes from the compiler's debug information (IR), read by
# facts.mjs as the editor reads an edited program's.
cmake_path(GET OUTPUT PARENT_PATH folder)
cmake_path(GET OUTPUT FILENAME name)
set(facts ${folder}/.${name}.facts)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/facts.mjs ${IR} ${SOURCE} ${facts}
    COMMAND_ERROR_IS_FATAL ANY)
file(READ ${facts}/facts.json page_facts)
file(READ ${facts}/declared.html page_declared)
file(READ ${facts}/source.html page_source)
file(READ ${facts}/steps.html page_steps)
file(REMOVE_RECURSE ${facts})

file(READ ${STYLE} page_style)
file(READ ${RUNTIME} page_runtime)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/wasm-text.mjs ${WASM}
    OUTPUT_VARIABLE page_wasm COMMAND_ERROR_IS_FATAL ANY)

set(page_edit "")
if(EDIT)
    file(READ ${EDIT} page_edit)
    string(CONFIGURE "${page_edit}" page_edit @ONLY)
endif()
configure_file(${SHELL} ${OUTPUT} @ONLY)
# configure_file leaves a page that did not change with its old time, older than what it was made
# from, and the build would make it again every time.
file(TOUCH ${OUTPUT})
