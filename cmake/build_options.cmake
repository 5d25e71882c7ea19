# One interface target, pointer_stride_options, carries this project's language standard and its
# compile and link options: every program and test links it. The one setting made for the whole
# tree is CMAKE_CXX_EXTENSIONS, in the top CMakeLists.txt, since a target's property is not passed
# on to those that link it.
# The hosted page's compiler takes the same standard and warnings, from these two.
set(pointer_stride_cxx_standard 17)
set(pointer_stride_warnings -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
add_library(pointer_stride_options INTERFACE)
target_compile_features(pointer_stride_options INTERFACE cxx_std_${pointer_stride_cxx_standard})

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(pointer_stride_options INTERFACE ${pointer_stride_warnings})
endif()

# WebAssembly, run by Node: through Emscripten, a console program or with POINTER_STRIDE_PAGE a web
# page that runs it in a browser; or for WASI. Neither kind of program can start another.
option(POINTER_STRIDE_PAGE "Build the program as a web page (Emscripten)" OFF)
if(POINTER_STRIDE_PAGE AND NOT EMSCRIPTEN)
    message(FATAL_ERROR "POINTER_STRIDE_PAGE builds with Emscripten only")
endif()
# How to serve the hosted page's folder: its README says it (docs/readme/host.txt), and so does
# the page where it is opened as a file.
set(pointer_stride_serve_port 8000)
set(pointer_stride_serve_command "python3 -m http.server --bind 127.0.0.1 ${pointer_stride_serve_port}")
set(pointer_stride_serve_address "http://127.0.0.1:${pointer_stride_serve_port}/")
if(EMSCRIPTEN)
    set(pointer_stride_wasm emscripten)
    # Every Emscripten program compiles its WebAssembly before it starts: Node 20 will not fetch
    # the .wasm beside a program from a file path, and a page then shows the table as it loads.
    target_link_options(pointer_stride_options INTERFACE -sWASM_ASYNC_COMPILATION=0)
elseif(CMAKE_CXX_COMPILER_TARGET MATCHES "^wasm32-wasi")
    set(pointer_stride_wasm wasi)
else()
    set(pointer_stride_wasm "")
endif()
# What runs the program, where the tests must know: Node, or for the page a browser.
if(POINTER_STRIDE_PAGE)
    set(pointer_stride_kind page)
elseif(pointer_stride_wasm)
    set(pointer_stride_kind node)
else()
    set(pointer_stride_kind "")
endif()
# The program and its documents at the top of one folder, as on Windows and for the page, rather
# than in the Unix tree of bin/ and share/.
if(WIN32 OR POINTER_STRIDE_PAGE)
    set(pointer_stride_flat ON)
else()
    set(pointer_stride_flat OFF)
endif()

# A static PIE runs on any Linux of its CPU, whatever its C library, and starts without a dynamic
# loader. Only the program is linked so; the tests keep the C library's shared form.
option(POINTER_STRIDE_STATIC "Link the program statically, as a static PIE (Linux)" OFF)
if(POINTER_STRIDE_STATIC AND NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(FATAL_ERROR "POINTER_STRIDE_STATIC builds for Linux only")
endif()

# Debian's recommended hardening for the program users run: a position-independent executable,
# full RELRO, a stack protector, fortified C library calls and a stack that is not executable.
# They are ELF and glibc features, so they apply to Linux builds only; the hardening test asks for
# them wherever pointer_stride_hardened is set.
option(POINTER_STRIDE_HARDEN "Build the program with Debian's hardening flags" ON)
if(POINTER_STRIDE_HARDEN AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(pointer_stride_hardened ON)
else()
    set(pointer_stride_hardened OFF)
endif()
if(pointer_stride_hardened)
    include(CheckPIESupported)
    check_pie_supported()
    set_target_properties(pointer_stride_options PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
    # The fortified calls need the optimiser to see the buffer sizes. The -U first, for compilers
    # that define _FORTIFY_SOURCE themselves and would warn at a second definition.
    target_compile_options(pointer_stride_options INTERFACE -fstack-protector-strong
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    target_link_options(pointer_stride_options INTERFACE
        LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)

    # What the hardening test asks of the program: all that these flags give with this compiler
    # and build type. An unoptimised build has no fortified calls; nor has a clang build, since
    # glibc's fortified printf needs GCC's __builtin_va_arg_pack, which clang lacks.
    set(pointer_stride_hardening_checks pie relro now stack-protector noexecstack)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND pointer_stride_hardening_checks "$<$<NOT:$<CONFIG:Debug>>:fortify>")
    endif()
    if(POINTER_STRIDE_STATIC)
        list(APPEND pointer_stride_hardening_checks static)
    endif()
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first error of either.
option(POINTER_STRIDE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(POINTER_STRIDE_SANITIZE)
    target_compile_options(pointer_stride_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(pointer_stride_options INTERFACE -fsanitize=address,undefined)
endif()

# Which README the packages hold (docs/readme/<kind>.txt), for where the program runs.
if(WIN32)
    set(readme_kind windows)
elseif(POINTER_STRIDE_PAGE)
    set(readme_kind page)
elseif(pointer_stride_wasm STREQUAL "wasi")
    set(readme_kind wasi)
elseif(pointer_stride_wasm)
    set(readme_kind node)
else()
    set(readme_kind unix)
endif()
# The package this tree makes, which its tests check: none for a cross build for Linux or for
# Emscripten's console program, whose users take the .deb, the tarball or the page.
if(pointer_stride_flat)
    set(pointer_stride_package ZIP)
elseif(POINTER_STRIDE_STATIC OR pointer_stride_wasm STREQUAL "wasi")
    set(pointer_stride_package TGZ)
elseif(NOT CMAKE_CROSSCOMPILING)
    set(pointer_stride_package DEB RPM)
else()
    set(pointer_stride_package "")
endif()
