# add_tool_test(NAME name TOOLS tool... COMMAND word...)
# Adds a test that needs programs from outside the project. Where each tool is found, a word of
# COMMAND that is a tool's name stands for its full path; where one is missing, the test is left
# out with a note at configure time, so a machine without, say, lintian still builds and tests.
# Each runs in the C locale: the tools' messages that the checks read, and the character ranges of
# their regular expressions, differ in others (in Turkish, [a-z] has no i).
function(add_tool_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "TOOLS;COMMAND")
    set(command ${arg_COMMAND})
    foreach(tool IN LISTS arg_TOOLS)
        string(MAKE_C_IDENTIFIER "${tool}" variable)
        string(TOUPPER "${variable}_PROGRAM" variable)
        find_program(${variable} ${tool})
        if(NOT ${variable})
            message(STATUS "${tool} not found: no ${arg_NAME} test")
            return()
        endif()
        list(TRANSFORM command REPLACE "^${tool}$" "${${variable}}")
    endforeach()
    add_test(NAME ${arg_NAME} COMMAND ${command})
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT LC_ALL=C)
endfunction()
