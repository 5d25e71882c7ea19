# 32-bit PowerPC Linux, big-endian (Debian g++-powerpc-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR ppc)
set(LINUX_TRIPLET powerpc-linux-gnu)
set(QEMU_CPU ppc)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
