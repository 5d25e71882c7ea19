# The web page: add_page(), which makes a page from any main.cpp, for the web build (web/) and
# the tests' edited programs alike. The page's script (web/page.js and the modules it imports) is
# bundled into one script by esbuild, which Emscripten puts ahead of its runtime; closure then
# shrinks both where npm ci has installed it.
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(web_modules ${PROJECT_SOURCE_DIR}/node_modules)
set(web_esbuild ${web_modules}/esbuild/bin/esbuild)
set(web_closure ${web_modules}/google-closure-compiler-linux/compiler)
if(NOT EXISTS ${web_esbuild})
    message(FATAL_ERROR "The page's script is bundled by esbuild, from npm: run npm ci first")
endif()
if(NOT EXISTS ${web_closure})
    message(STATUS "No closure compiler (npm ci installs it): the page is larger than its budget, "
        "and the page tests are left out")
endif()
# The modules of the page's own script, which the bundle and the hosted page's editor share: what
# page.js imports, and no more, or a change of one would make every page again.
set(web_page_modules ${web_dir}/page.js ${web_dir}/model.js ${web_dir}/render.js ${web_dir}/wasm-text.js)
# Bundled for ES2019, with ?. and ?? written out: Debian 12's Emscripten reads no newer syntax.
set(web_page_script ${PROJECT_BINARY_DIR}/web/page-script.js)
# The compile that gives the page its facts of a program: its debug information, as LLVM IR, for
# the built page and for the hosted page's editor alike.
set(web_facts_flags -std=c++${pointer_stride_cxx_standard} -g -O0 -w -S -emit-llvm)
add_custom_command(OUTPUT ${web_page_script}
    COMMAND ${web_esbuild} ${web_dir}/page.js --bundle --format=iife --target=es2019
        --log-level=warning --outfile=${web_page_script}
    DEPENDS ${web_page_modules}
    VERBATIM)
# The page's styles, minified: the page has a budget.
set(web_page_style ${PROJECT_BINARY_DIR}/web/page-style.css)
add_custom_command(OUTPUT ${web_page_style}
    COMMAND ${web_esbuild} ${web_dir}/page.css --minify --log-level=warning --outfile=${web_page_style}
    DEPENDS ${web_dir}/page.css
    VERBATIM)
add_custom_target(page-script DEPENDS ${web_page_script} ${web_page_style})

# add_page(TARGET target SOURCE main.cpp OUTPUT page.html)
# Builds a program from SOURCE as Emscripten's runtime, for browsers only, with its WebAssembly
# beside it, both as small as they can be: built for size, with closure's minifier, the smaller of
# Emscripten's allocators (the program allocates nothing; its stdio brings free), and a runtime
# that reads only the settings page.js gives it. The runtime exits after main, which shows the
# status; it carries the page's own script, which hands it the WebAssembly from the page and shows
# what it prints. Then the page, which holds them both and shows SOURCE, made by the target
# TARGET-page; Node is the emulator here.
# The page's words come from TARGET.ll, the program's debug information (facts.mjs).
function(add_page)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;SOURCE;OUTPUT" "")
    add_executable(${arg_TARGET} ${arg_SOURCE})
    target_link_libraries(${arg_TARGET} PRIVATE pointer_stride_options)
    set_target_properties(${arg_TARGET} PROPERTIES SUFFIX .js)
    target_compile_options(${arg_TARGET} PRIVATE -Oz)
    target_link_options(${arg_TARGET} PRIVATE -Oz -sENVIRONMENT=web -sEXIT_RUNTIME=1
        -sMALLOC=emmalloc -sTEXTDECODER=2 -sINCOMING_MODULE_JS_API=[print,printErr,onExit,quit,wasmBinary]
        --pre-js ${web_page_script})
    set_property(TARGET ${arg_TARGET} APPEND PROPERTY LINK_DEPENDS ${web_page_script})
    add_dependencies(${arg_TARGET} page-script)
    if(EXISTS ${web_closure})
        target_link_options(${arg_TARGET} PRIVATE --closure=1)
        set_target_properties(${arg_TARGET} PROPERTIES CXX_LINKER_LAUNCHER
            "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs;EM_CLOSURE_COMPILER=${web_closure}")
    endif()
    # What the compiler knows of the program's arrays, for the page's words: its debug information,
    # as LLVM IR, from a compile of its own (the page's program is built for size, with none).
    # Made once the program has compiled, so that an error is said once.
    set(ir ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.ll)
    add_custom_command(OUTPUT ${ir}
        COMMAND ${CMAKE_CXX_COMPILER} ${web_facts_flags} ${arg_SOURCE} -o ${ir}
        DEPENDS ${arg_TARGET} ${arg_SOURCE}
        VERBATIM)
    add_custom_command(OUTPUT ${arg_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -DSHELL=${web_dir}/page.html.in
            -DSOURCE=${arg_SOURCE} -DIR=${ir} -DRUNTIME=$<TARGET_FILE:${arg_TARGET}>
            -DWASM=$<TARGET_FILE_DIR:${arg_TARGET}>/${arg_TARGET}.wasm -DSTYLE=${web_page_style}
            -DNODE=${CMAKE_CROSSCOMPILING_EMULATOR} -DOUTPUT=${arg_OUTPUT}
            -P ${PROJECT_SOURCE_DIR}/cmake/web/page.cmake
        DEPENDS ${arg_TARGET} ${ir} ${web_dir}/page.html.in ${web_page_style} ${arg_SOURCE}
            ${PROJECT_SOURCE_DIR}/cmake/web/page.cmake ${PROJECT_SOURCE_DIR}/cmake/web/facts.mjs
            ${PROJECT_SOURCE_DIR}/cmake/web/wasm-text.mjs ${web_dir}/model.js ${web_dir}/ir.js
            ${web_dir}/wasm-text.js
        VERBATIM)
    add_custom_target(${arg_TARGET}-page ALL DEPENDS ${arg_OUTPUT})
endfunction()
