# 64-bit RISC-V Linux (Debian g++-riscv64-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(LINUX_TRIPLET riscv64-linux-gnu)
set(QEMU_CPU riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
