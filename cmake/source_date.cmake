# The one date of this source, for all that records a date: the man page, and the file times in
# the packages, so that the same source always makes the same bytes. SOURCE_DATE_EPOCH as the user
# sets it; else, in a git checkout, the last commit's time; else (a source tarball) the changelog's
# top entry. It is put in this configure run's environment, for string(TIMESTAMP), and in
# cpack's, through the CPack project file.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    set(source_date_epoch "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE toplevel OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    # This source's own checkout, not one that happens to hold an unpacked tarball.
    if(GIT_FOUND AND toplevel AND "${toplevel}" PATH_EQUAL "${PROJECT_SOURCE_DIR}")
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # A new commit configures again, for the new date.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(EXISTS ${git_dir}/logs/HEAD)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
        endif()
    endif()
    if(NOT source_date_epoch MATCHES "^[0-9]+$")
        set(source_date_epoch ${changelog_epoch})
    endif()
endif()
set(ENV{SOURCE_DATE_EPOCH} ${source_date_epoch})
