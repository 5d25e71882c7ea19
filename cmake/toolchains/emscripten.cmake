# WebAssembly through Emscripten (Debian emscripten): its own toolchain file, which also makes
# Node (Debian nodejs) the emulator that runs the programs. Debian's em++ runs Node scripts that
# need the JavaScript modules Debian keeps in /usr/share/nodejs, where Node does not look by
# itself: configure's own links and the build's see that folder.
include(${CMAKE_CURRENT_LIST_DIR}/../needs.cmake)
needs(EMXX_PROGRAM NAMES em++)
get_filename_component(emscripten_root "${EMXX_PROGRAM}" REALPATH)
get_filename_component(emscripten_root "${emscripten_root}" DIRECTORY)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
