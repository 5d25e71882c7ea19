# Runs the Windows test programs under Wine, in a prefix of the build tree's own, so no test
# depends on the user's ~/.wine and nothing of the build reaches it.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(WINE_PROGRAM wine REQUIRED)
    find_program(WINEBOOT_PROGRAM wineboot REQUIRED)
    find_program(WINESERVER_PROGRAM wineserver REQUIRED)
    set(wine_prefix ${PROJECT_BINARY_DIR}/wine)
    # No Mono or Gecko: the tests need neither, and a new prefix would otherwise offer to fetch them.
    set(wine_env WINEPREFIX=${wine_prefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${wine_env} ${WINE_PROGRAM})
    # Making the prefix takes Wine a while; do it once here rather than in the first test runs,
    # which would race to make it.
    if(NOT EXISTS ${wine_prefix}/system.reg)
        message(STATUS "Making the Wine prefix ${wine_prefix}")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env ${wine_env} ${WINEBOOT_PROGRAM} --init
            COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_env} ${WINESERVER_PROGRAM} --wait)
    endif()
endif()
