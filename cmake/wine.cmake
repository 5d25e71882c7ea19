# Runs the Windows test programs under Wine, in a prefix of the build tree's own, so no test
# depends on the user's ~/.wine and nothing of the build reaches it.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    include(${PROJECT_SOURCE_DIR}/cmake/needs.cmake)
    needs(WINE_PROGRAM NAMES wine)
    needs(WINEBOOT_PROGRAM NAMES wineboot)
    needs(WINESERVER_PROGRAM NAMES wineserver)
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

    # Wine starts a wineserver with a prefix's first program and ends it a few seconds after its
    # last; a program started just as one ends can fail inside Wine (CreateProcess error 1359), and
    # on a busy machine a test would fail for nothing the program did. So one server, kept alive,
    # serves the whole test run: ctest starts it before the first test that needs it, and kills it
    # after the last. The first program also starts Wine's own services, which live as long as the
    # server: wineboot starts them here, on /dev/null, or they would hold a test's output open and
    # ctest would wait for it. Status 2 from the server says one already serves the prefix.
    add_test(NAME wineserver_start COMMAND sh -c "${WINESERVER_PROGRAM} --persistent \
        </dev/null >/dev/null 2>&1; status=$?; [ $status = 0 ] || [ $status = 2 ] && \
        ${WINEBOOT_PROGRAM} </dev/null >/dev/null 2>&1")
    add_test(NAME wineserver_stop COMMAND ${WINESERVER_PROGRAM} --kill)
    set_tests_properties(wineserver_start wineserver_stop PROPERTIES ENVIRONMENT "${wine_env}")
    set_tests_properties(wineserver_start PROPERTIES FIXTURES_SETUP wineserver)
    set_tests_properties(wineserver_stop PROPERTIES FIXTURES_CLEANUP wineserver)
    # For each test that runs a Windows program.
    set(wine_test_properties FIXTURES_REQUIRED wineserver)
endif()
