# Packages from the install tree: `cpack -G DEB` on Linux, `cpack -G TGZ` in a static build (a
# tarball for any Linux) and for WASI, `cpack -G ZIP` for Windows and the web page. Each gets a
# SHA-256 checksum file beside it.
set(POINTER_STRIDE_MAINTAINER ${changelog_maintainer}
    CACHE STRING "Maintainer named in the packages, as Name <address>")
set(POINTER_STRIDE_PACKAGE_VERSION ${PROJECT_VERSION}
    CACHE STRING "Version of the packages")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${POINTER_STRIDE_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${POINTER_STRIDE_MAINTAINER})
set(CPACK_PACKAGE_VENDOR "the pointer-stride authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# Lines under 80 columns: the DEB generator indents each one into the control file.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A console program that prints the addresses of the four elements of a\n"
    "short array and of a double array, each reached by adding n to a pointer\n"
    "to the first element. Down a column the address grows by the size of the\n"
    "element type, 2 and 8 bytes, which shows that pointer arithmetic counts in\n"
    "elements, not bytes.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

set(CPACK_PACKAGE_CHECKSUM SHA256)
# cpack dates every file by the source date, as the build does, unless its caller sets another;
# and in UTC, since a ZIP keeps DOS times, which are local.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @source_date_epoch@)
endif()
set(ENV{TZ} UTC)
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack/folder_modes.cmake)

# The package this tree makes, which its tests check: none for a cross build for Linux or for
# Emscripten's console program, whose users take the .deb, the tarball or the page.
if(pointer_stride_flat)
    set(pointer_stride_package ZIP)
elseif(POINTER_STRIDE_STATIC OR pointer_stride_wasm STREQUAL "wasi")
    set(pointer_stride_package TGZ)
elseif(NOT CMAKE_CROSSCOMPILING)
    set(pointer_stride_package DEB)
else()
    set(pointer_stride_package "")
endif()
set(CPACK_GENERATOR ${pointer_stride_package})
if(POINTER_STRIDE_PAGE)
    set(CPACK_SYSTEM_NAME web)
elseif(pointer_stride_wasm)
    set(CPACK_SYSTEM_NAME ${pointer_stride_wasm})
endif()
if(pointer_stride_package STREQUAL "DEB")
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION devel)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack/deb_members.cmake)
    set(CPACK_POINTER_STRIDE_AR ${CMAKE_AR})
endif()

include(CPack)
