# Prepares the hosted page's compiler, from npm's @yowasp/clang: its script (its progress count
# rewritten by loader.mjs, so that an engine may keep the code it compiles) and WebAssembly, its
# resources trimmed to what compiling C++ needs (trim.mjs), and a .gz beside each large file,
# which a server may send in its place. The slow step of the web build, so it has a folder of its
# own, remade only when the lock file, the rewrite or the trim changes.
# Usage: cmake -DMODULES=node_modules -DOUTPUT=folder -DNODE=node -DGZIP=gzip -P compiler.cmake
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/clang)
file(GLOB compiler ${MODULES}/@yowasp/clang/gen/*.wasm)
file(COPY ${MODULES}/@yowasp/clang/gen/bundle.js ${compiler} DESTINATION ${OUTPUT}/clang)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/loader.mjs ${OUTPUT}/clang/bundle.js
    COMMAND_ERROR_IS_FATAL ANY)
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
