# Checks of the project's own code, as tests: every C and C++ file under src/, tests/ and bench/
# is found by the glob, so a new file is checked without a list to edit.
set(lint_sources "")
foreach(dir IN ITEMS src tests bench)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h
        ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND lint_sources ${found})
endforeach()
list(SORT lint_sources)
set(lint_units ${lint_sources})
list(FILTER lint_units EXCLUDE REGEX "\\.h$")

add_tool_test(NAME clang_format TOOLS clang-format
    COMMAND clang-format --dry-run --Werror ${lint_sources})
# `cmake --build <tree> --target fix-format` rewrites the files as that test wants them.
if(CLANG_FORMAT_PROGRAM)
    add_custom_target(fix-format COMMAND ${CLANG_FORMAT_PROGRAM} -i ${lint_sources} VERBATIM)
endif()

# clang-tidy reads each file as this build compiles it, so it takes the files that
# compile_commands.json holds from this source tree, and the headers through them; a file that
# only another platform compiles (the Windows runner) is that platform compiler's to check. GCC's
# own options in those commands are no finding.
string(REGEX REPLACE "([][.+*?()^$|\\\\])" "\\\\\\1" source_regex "${PROJECT_SOURCE_DIR}")
if(CMAKE_EXPORT_COMPILE_COMMANDS)
    add_tool_test(NAME clang_tidy TOOLS run-clang-tidy clang-tidy python3
        COMMAND python3 run-clang-tidy -clang-tidy-binary clang-tidy -p ${PROJECT_BINARY_DIR}
                -quiet -extra-arg=-Wno-unknown-warning-option "^${source_regex}/(src|tests|bench)/")
else()
    message(STATUS "CMAKE_EXPORT_COMPILE_COMMANDS is off: no clang_tidy test")
endif()

# Left out: normalCheckLevelMaxBranches, which is cppcheck 2.17 saying it analysed a long function
# less deeply, not a finding; and constVariablePointer, which would have main's two pointers be
# pointers to const, one more idea beside the one the program teaches, where plain short* and
# double* read as what they are.
add_tool_test(NAME cppcheck TOOLS cppcheck
    COMMAND cppcheck --enable=warning,style,performance,portability --error-exitcode=1
            --inline-suppr --quiet --std=c++17 --library=googletest --suppress=missingIncludeSystem
            --suppress=normalCheckLevelMaxBranches --suppress=constVariablePointer
            -I ${PROJECT_SOURCE_DIR}/src -I ${PROJECT_SOURCE_DIR}/tests ${lint_units})
