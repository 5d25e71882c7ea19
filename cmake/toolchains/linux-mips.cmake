# 32-bit MIPS Linux, big-endian (Debian g++-mips-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR mips)
set(LINUX_TRIPLET mips-linux-gnu)
set(QEMU_CPU mips)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
