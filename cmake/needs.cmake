# needs(VARIABLE NAMES program...): finds a program that this build cannot do without, as
# find_program would, or stops configure with missing(program).
# missing(what): stops configure with one line that says what to install: the Debian packages of
# this tree's preset that are not installed (each preset lists its own, and
# cmake/scripts/preset_packages.cmake reads them), or, outside a preset, what is missing.
function(needs variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NAMES")
    find_program(${variable} NAMES ${arg_NAMES})
    if(NOT ${variable})
        list(GET arg_NAMES 0 program)
        missing(${program})
    endif()
endfunction()

function(missing what)
    set(install "")
    find_program(dpkg_query dpkg-query)
    if(POINTER_STRIDE_PRESET AND dpkg_query)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -DPRESET=${POINTER_STRIDE_PRESET}
                    -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/scripts/preset_packages.cmake
            OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REPLACE "\n" ";" listed "${listed}")
        foreach(package IN LISTS listed)
            execute_process(COMMAND ${dpkg_query} -W -f=\${Status} ${package}
                OUTPUT_VARIABLE status ERROR_QUIET)
            if(NOT status STREQUAL "install ok installed")
                string(APPEND install " ${package}")
            endif()
        endforeach()
    endif()
    if(install)
        message(FATAL_ERROR "No ${what}: the ${POINTER_STRIDE_PRESET} preset needs Debian's"
            "${install} (as root: apt-get install${install})")
    endif()
    message(FATAL_ERROR "No ${what}: it is needed to build here")
endfunction()
