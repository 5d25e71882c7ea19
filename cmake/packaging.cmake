# Packages from the install tree: `cpack -G DEB` on Linux, `cpack -G TGZ` in a static build (a
# tarball for any Linux) and for WASI, `cpack -G ZIP` for Windows and the web page. Each gets a
# SHA-256 checksum file beside it.
# Left empty, each is the changelog's top entry's, read again at every configure: a cached copy of
# it would keep an existing build tree's packages at the version and maintainer it first saw.
set(POINTER_STRIDE_MAINTAINER ""
    CACHE STRING "Maintainer named in the packages, as Name <address> (empty: the changelog's)")
set(POINTER_STRIDE_PACKAGE_VERSION ""
    CACHE STRING "Version of the packages (empty: the project's, from the changelog)")
set(CPACK_PACKAGE_VERSION ${POINTER_STRIDE_PACKAGE_VERSION})
if(NOT CPACK_PACKAGE_VERSION)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
endif()
set(CPACK_PACKAGE_CONTACT ${POINTER_STRIDE_MAINTAINER})
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT ${changelog_maintainer})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the pointer-stride authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION "${package_description}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_PACKAGE_CHECKSUM SHA256)

# The programs cpack needs for each kind of package, each as program:Debian package. The tests
# that make packages take the same lists.
set(make_deb dpkg-shlibdeps:dpkg-dev file:file)
set(make_rpm rpmbuild:rpm)
set(make_tgz python3:python3)
set(make_zip python3:python3)
set(packages_missing "")
foreach(generator IN LISTS pointer_stride_package)
    string(TOLOWER ${generator} kind)
    foreach(tool IN LISTS make_${kind})
        string(REGEX REPLACE ":.*" "" program "${tool}")
        string(REGEX REPLACE ".*:" "" debian "${tool}")
        string(MAKE_C_IDENTIFIER "${program}" variable)
        string(TOUPPER "${variable}_PROGRAM" variable)
        find_program(${variable} ${program})
        if(NOT ${variable})
            list(APPEND packages_missing ${debian})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES packages_missing)
# Without them cpack would stop halfway, with a package made and the next one's error in its own
# words ("file utility is not available"); it stops before the first of this tree's kinds
# instead, saying what to install.
set(packages_stop "")
if(packages_missing)
    list(JOIN packages_missing " " packages_missing)
    string(CONCAT packages_stop "cpack here needs Debian's ${packages_missing}"
        " (as root: apt-get install ${packages_missing})")
    message(STATUS "No packages: ${packages_stop}")
endif()
string(REPLACE ";" "|" packages_kinds "${pointer_stride_package}")
# cpack dates every file by the source date, as the build does, unless its caller sets another;
# and in UTC, since a ZIP keeps DOS times, which are local.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake CONTENT [[
if(CPACK_GENERATOR MATCHES "^(@packages_kinds@)$" AND NOT "@packages_stop@" STREQUAL "")
    message(FATAL_ERROR "@packages_stop@")
endif()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @source_date_epoch@)
endif()
set(ENV{TZ} UTC)
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack/folder_modes.cmake)

set(CPACK_GENERATOR "${pointer_stride_package}")
# Each archive's name says what it holds: the system and the CPU, or the page, or WASI.
if(POINTER_STRIDE_PAGE)
    set(CPACK_SYSTEM_NAME web)
elseif(pointer_stride_wasm)
    set(CPACK_SYSTEM_NAME ${pointer_stride_wasm})
elseif(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_SYSTEM_NAME windows-x86)
elseif(WIN32)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
endif()
if("DEB" IN_LIST pointer_stride_package)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION devel)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack/deb_members.cmake)
    set(CPACK_POINTER_STRIDE_AR ${CMAKE_AR})
elseif(pointer_stride_package MATCHES "TGZ|ZIP")
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack/archive_owner.cmake)
    set(CPACK_POINTER_STRIDE_PYTHON ${PYTHON3_PROGRAM})
endif()
# The RPM for Fedora, openSUSE and RHEL, named as rpm names it; its dependencies are rpm's own
# finding. It owns its files, not the system's folders of man pages. rpm would record the build's
# host and time and the files' own times: the host is given a fixed name, and the times are the
# source date.
if("RPM" IN_LIST pointer_stride_package)
    set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
    set(CPACK_RPM_PACKAGE_LICENSE MIT)
    set(CPACK_RPM_PACKAGE_GROUP "Development/Tools")
    # RPM's summaries start with a capital, Debian's and man pages' do not.
    string(SUBSTRING "${PROJECT_DESCRIPTION}" 0 1 first)
    string(SUBSTRING "${PROJECT_DESCRIPTION}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(CPACK_RPM_PACKAGE_SUMMARY "${first}${rest}")
    set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    # Under /usr, where rpm installs the package.
    set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
        /usr/${CMAKE_INSTALL_MANDIR} /usr/${CMAKE_INSTALL_MANDIR}/man1)
    # The project's own changelog, and the copyright as the licence it is.
    set(CPACK_RPM_PACKAGE_RELEASE 1)
    changelog_rpm(${PROJECT_BINARY_DIR}/rpm-changelog ${CPACK_RPM_PACKAGE_RELEASE})
    set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
    set(CPACK_RPM_USER_FILELIST "%license /usr/${CMAKE_INSTALL_DOCDIR}/copyright")
    string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
        "%define packager ${CPACK_PACKAGE_CONTACT}"
        "%define _buildhost reproducible"
        "%define use_source_date_epoch_as_buildtime 1"
        "%define clamp_mtime_to_source_date_epoch 1")
endif()

include(CPack)
