# LLVM's C++ library, libc++ (Debian libc++-dev, libc++abi-dev), in place of GCC's, for the clang
# preset's compilers.
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
# Only what is used is linked: a program that takes nothing from libc++ should not need it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++ -Wl,--as-needed")
