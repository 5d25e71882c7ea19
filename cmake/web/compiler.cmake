# Prepares the hosted page's compiler, from npm's @yowasp/clang: its script (its progress count
# rewritten by loader.mjs, so that an engine may keep the code it compiles) and WebAssembly (made
# stoppable in WebKit by binaryen and stoppable.mjs, its count handed in by the loader, and its
# memory held to MEMORY_LIMIT bytes), its
# resources trimmed to what compiling C++ needs (trim.mjs), and a .gz beside each large file,
# which a server may send in its place. The slow step of the web build, so it has a folder of its
# own, remade only when the lock file or one of these steps changes.
# Usage: cmake -DMODULES=node_modules -DOUTPUT=folder -DNODE=node -DGZIP=gzip -DWASM_OPT=wasm-opt
#   -DWASM_AS=wasm-as -DMEMORY_LIMIT=bytes -P compiler.cmake
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/clang)
file(GLOB compiler ${MODULES}/@yowasp/clang/gen/*.wasm)
file(COPY ${MODULES}/@yowasp/clang/gen/bundle.js ${compiler} DESTINATION ${OUTPUT}/clang)
# Clang's loops made to call what stoppable.wat counts, which the loader hands it, as env's import
# (binaryen 120 would take the first import's module).
execute_process(COMMAND ${WASM_OPT} --log-execution --pass-arg=log-execution@env --enable-bulk-memory
        --enable-mutable-globals --enable-sign-ext --enable-nontrapping-float-to-int ${OUTPUT}/clang/llvm.core.wasm
        -o ${OUTPUT}/logged.wasm
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/stoppable.mjs ${OUTPUT}/logged.wasm
        ${OUTPUT}/clang/llvm.core.wasm ${MEMORY_LIMIT}
    OUTPUT_VARIABLE stoppable COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${stoppable}" stoppable)
message(STATUS "Compiler made stoppable: ${stoppable}")
execute_process(COMMAND ${WASM_AS} ${CMAKE_CURRENT_LIST_DIR}/stoppable.wat -o ${OUTPUT}/stoppable.wasm
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}/logged.wasm)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/loader.mjs ${OUTPUT}/clang/bundle.js
        ${OUTPUT}/stoppable.wasm
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}/stoppable.wasm)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/trim.mjs
        ${MODULES}/@yowasp/clang/gen/llvm-resources.tar ${OUTPUT}/clang/llvm-resources.tar
    WORKING_DIRECTORY ${MODULES}/.. OUTPUT_VARIABLE trimmed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "kept [^\n]*" trimmed "${trimmed}")
message(STATUS "Compiler's resources: ${trimmed}")
file(GLOB large ${OUTPUT}/clang/*)
foreach(file IN LISTS large)
    file(SIZE ${file} size)
    if(size GREATER 100000)
        execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
