# Windows from Linux with MinGW-w64: MINGW_TRIPLET names the compiler, and the preset gives it,
# and CMAKE_SYSTEM_PROCESSOR, as cache variables.
if(NOT MINGW_TRIPLET)
    message(FATAL_ERROR "Set MINGW_TRIPLET for this toolchain, as a Windows preset does")
endif()
# The checks that configure compiles read this file again, and need it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_TRIPLET)
set(CMAKE_SYSTEM_NAME Windows)
# The posix thread model: the win32 one has no std::mutex, which GoogleTest needs.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
needs(CMAKE_C_COMPILER NAMES ${MINGW_TRIPLET}-gcc-posix)
needs(CMAKE_CXX_COMPILER NAMES ${MINGW_TRIPLET}-g++-posix)
# A static runtime, so an .exe runs with no MinGW DLL beside it; no link time in the PE header,
# so the same source links to the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
