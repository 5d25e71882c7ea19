# 32-bit Linux on an x86-64 Debian host, with g++-multilib.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# C too: GoogleTest's own project enables it.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
# Without the 32-bit libraries and headers, CMake's own first check would fail in its words; this
# one says what to install. Once, not again in each of configure's checks.
get_property(in_check GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_check)
    execute_process(COMMAND g++ -m32 -x c++ -o /dev/null -
        INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/m32.cpp RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
        missing("32-bit g++ (g++ -m32)")
    endif()
endif()
