# Linux on another CPU from an x86-64 Debian host: Debian's cross compiler for LINUX_TRIPLET, and
# the programs run under qemu-user (QEMU_CPU names its binary), with the target's own C library
# as its prefix. The CPU's preset gives both, and CMAKE_SYSTEM_PROCESSOR, as cache variables.
if(NOT LINUX_TRIPLET OR NOT QEMU_CPU)
    message(FATAL_ERROR "Set LINUX_TRIPLET and QEMU_CPU for this toolchain, as a qemu preset does")
endif()
# The checks that configure compiles read this file again, and need them too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LINUX_TRIPLET QEMU_CPU)
set(CMAKE_SYSTEM_NAME Linux)
# C too: GoogleTest's own project enables it.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
needs(CMAKE_C_COMPILER NAMES ${LINUX_TRIPLET}-gcc)
needs(CMAKE_CXX_COMPILER NAMES ${LINUX_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${LINUX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

needs(QEMU_PROGRAM NAMES qemu-${QEMU_CPU}-static qemu-${QEMU_CPU})
# The tests start the program through this too, with -L: a guest's execve of another guest
# program would go through the kernel, which without binfmt_misc cannot run it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM} -L /usr/${LINUX_TRIPLET})
