# Linux on another CPU from an x86-64 Debian host: Debian's cross compiler for LINUX_TRIPLET, and
# the programs run under qemu-user (QEMU_CPU names its binary), with the target's own C library
# as its prefix. The CPU's file sets both before this one is included.
set(CMAKE_SYSTEM_NAME Linux)
# C too: GoogleTest's own project enables it.
set(CMAKE_C_COMPILER ${LINUX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${LINUX_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${LINUX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_PROGRAM NAMES qemu-${QEMU_CPU}-static qemu-${QEMU_CPU} REQUIRED)
# The tests start the program through this too, with -L: a guest's execve of another guest
# program would go through the kernel, which without binfmt_misc cannot run it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM} -L /usr/${LINUX_TRIPLET})
