# WebAssembly for WASI with the release's default clang (Debian clang, lld, wasi-libc, and
# libc++-dev-wasm32 and libclang-rt-dev-wasm32, which bring that clang's libraries for wasm32);
# the programs run under Node's built-in WASI (Debian nodejs) through cmake/runners/wasi.mjs.
# CMake has no platform of that name: a bare system, which the program needs no more of.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
needs(CMAKE_C_COMPILER NAMES clang)
needs(CMAKE_CXX_COMPILER NAMES clang++)
needs(WASM_LD_PROGRAM NAMES wasm-ld)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The platform file of a bare system would take an executable's suffix away; the language's own stays.
set(CMAKE_EXECUTABLE_SUFFIX_C .wasm)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
needs(NODE_PROGRAM NAMES nodejs node)
# Node warns on standard error that WASI is experimental, which is no output of the program's;
# Node 18 has no --disable-warning to hush that one warning alone.
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_PROGRAM} --no-warnings
    ${CMAKE_CURRENT_LIST_DIR}/../runners/wasi.mjs)
# Its C++ library is built without exceptions, which this clang cannot yet give WebAssembly.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
