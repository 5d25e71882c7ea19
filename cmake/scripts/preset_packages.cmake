# Prints, one a line, the Debian packages that building and testing with the presets needs: for
# every configure preset, or with -DPRESET=name for that one (or the configure preset of a build,
# test, package or workflow preset of that name) and those it inherits. Each preset lists its own
# under the vendor key "pointer-stride/debian-packages", so the list that CI installs and the
# presets cannot part.
# Usage: cmake [-DPRESET=name] -P cmake/scripts/preset_packages.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/presets_json.cmake)
presets_json_read(${CMAKE_CURRENT_LIST_DIR}/../../CMakePresets.json)

function(add_packages name)
    preset_own_packages(${name} own)
    set_property(GLOBAL APPEND PROPERTY packages ${own})
    preset_parents(${name} parents)
    foreach(parent IN LISTS parents)
        add_packages(${parent})
    endforeach()
endfunction()

if(DEFINED PRESET)
    # Any preset's name: a build, test, package or workflow preset's is its configure preset's.
    if(NOT DEFINED preset_json_${PRESET} AND DEFINED configure_preset_of_${PRESET})
        set(PRESET ${configure_preset_of_${PRESET}})
    endif()
    if(NOT DEFINED preset_json_${PRESET})
        message(FATAL_ERROR "no preset named ${PRESET}")
    endif()
    add_packages(${PRESET})
else()
    foreach(name IN LISTS preset_names)
        add_packages(${name})
    endforeach()
endif()
get_property(packages GLOBAL PROPERTY packages)
# {gcc} in a name stands for the major version of the release's default g++, as apt knows it
# (12 on Debian 12, 14 on 13): g++-multilib itself would take the cross compilers away, since its
# gcc-multilib conflicts with them, and the versioned package does not.
if(packages MATCHES "{gcc}")
    execute_process(COMMAND apt-cache depends g++ OUTPUT_VARIABLE depends RESULT_VARIABLE status
        ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT depends MATCHES "Depends: g\\+\\+-([0-9]+)\n")
        message(FATAL_ERROR "apt knows no default g++: run apt-get update first")
    endif()
    list(TRANSFORM packages REPLACE "{gcc}" "${CMAKE_MATCH_1}")
endif()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
list(JOIN packages "\n" text)
# message() writes to stderr; the list is meant for a pipe or $(...).
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${text}")
