# What `cmake --install` puts where, the Unix way: the program, its man page (gzipped, as Debian
# wants it), and under share/doc the README, the copyright in Debian's format and the changelog.
include(GNUInstallDirs)

# On Windows and for the page everything sits at the top of the folder, the program beside its
# README.
if(pointer_stride_flat)
    set(bin_dir .)
    set(doc_dir .)
else()
    set(bin_dir ${CMAKE_INSTALL_BINDIR})
    set(doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()
if(POINTER_STRIDE_PAGE)
    # A document, not a program: mode 644, and nothing for cpack to strip.
    install(FILES ${program_file} DESTINATION ${bin_dir})
else()
    install(TARGETS pointer-stride RUNTIME DESTINATION ${bin_dir})
endif()
# Emscripten's console program is its JavaScript and, beside it, the WebAssembly that this loads.
if(pointer_stride_wasm STREQUAL "emscripten" AND NOT POINTER_STRIDE_PAGE)
    install(FILES $<TARGET_FILE_DIR:pointer-stride>/pointer-stride.wasm DESTINATION ${bin_dir})
endif()
# A WASI program needs a runtime; Node's is started by this.
if(pointer_stride_wasm STREQUAL "wasi")
    install(FILES cmake/runners/wasi.mjs DESTINATION ${bin_dir})
endif()

# The README for those who install or unpack the program, not the project's (readme_kind says
# which): it says how to run it where it lands, and names only the files installed beside it. In
# plain text, CR LF in a ZIP, which Windows users open in Notepad.
# Also the packages' description: lines under 80 columns, since the DEB generator indents each
# one into the control file.
string(CONCAT package_description
    "A console program that prints the addresses of the four elements of a\n"
    "short array and of a double array, each reached by adding n to a pointer\n"
    "to the first element. Down a column the address grows by the size of the\n"
    "element type, 2 and 8 bytes, which shows that pointer arithmetic counts in\n"
    "elements, not bytes.")
file(READ docs/readme/about.txt.in readme_about)
file(READ docs/readme/${readme_kind}.txt readme_running)
string(CONFIGURE "${readme_about}${readme_running}" readme @ONLY)
if(pointer_stride_flat)
    file(CONFIGURE OUTPUT readme/README.txt CONTENT "${readme}" NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/readme/README.txt DESTINATION ${doc_dir})
else()
    file(CONFIGURE OUTPUT readme/README CONTENT "${readme}" NEWLINE_STYLE LF)
    install(FILES ${PROJECT_BINARY_DIR}/readme/README DESTINATION ${doc_dir})
endif()
# The hosted page's folder (cmake/web/host.cmake) has a README of its own.
if(POINTER_STRIDE_PAGE)
    file(READ docs/readme/host.txt readme_hosting)
    string(CONFIGURE "${readme_about}${readme_hosting}" readme_host @ONLY)
    file(CONFIGURE OUTPUT readme/host/README.txt CONTENT "${readme_host}" NEWLINE_STYLE CRLF)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    docs/readme/about.txt.in docs/readme/${readme_kind}.txt docs/readme/host.txt)

# The copyright file in Debian's machine-readable format, made from LICENSE so the two cannot
# differ: its holders and years, then the licence text, each line indented by one space and an
# empty line as " .".
file(STRINGS LICENSE license_lines)
set(copyright_lines ${license_lines})
list(FILTER copyright_lines INCLUDE REGEX "^Copyright \\(c\\) ")
list(TRANSFORM copyright_lines REPLACE "^Copyright \\(c\\) " "")
list(JOIN copyright_lines "\n " copyright)
if(NOT copyright)
    message(FATAL_ERROR "LICENSE has no 'Copyright (c) YEAR HOLDER' line")
endif()
list(FILTER license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(license_text "")
foreach(line IN LISTS license_lines)
    if(line STREQUAL "")
        string(APPEND license_text " .\n")
    else()
        string(APPEND license_text " ${line}\n")
    endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" license_text "${license_text}")
configure_file(docs/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)

if(pointer_stride_flat)
    install(FILES LICENSE DESTINATION ${doc_dir})
else()
    install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${doc_dir})

    string(TIMESTAMP man_page_date "%Y-%m-%d" UTC) # of the source date
    # What a failed write gives where Node runs the program, which differs from a native one's.
    set(man_node_note "")
    if(pointer_stride_kind STREQUAL "node")
        string(CONCAT man_node_note "\n.PP\n"
            "This build runs under Node, where two cases differ.\n"
            "A closed standard output cannot be seen: Node opens it on\n"
            ".I /dev/null\n"
            "before the program starts, so nothing is written and the status is 0.\n"
            "WebAssembly has no signals, so a pipe whose reading end has gone away\n"
            "gives status 1 and the message, whatever\n"
            ".BR SIGPIPE 's\n"
            "action.")
    endif()
    configure_file(docs/pointer-stride.1.in ${PROJECT_BINARY_DIR}/pointer-stride.1 @ONLY)
    find_program(GZIP_PROGRAM gzip REQUIRED)
    # -n leaves out the name and time, so the same page always makes the same bytes.
    add_custom_command(OUTPUT pointer-stride.1.gz
        COMMAND ${GZIP_PROGRAM} -9nc pointer-stride.1 > pointer-stride.1.gz
        DEPENDS ${PROJECT_BINARY_DIR}/pointer-stride.1
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        VERBATIM)
    add_custom_command(OUTPUT changelog.gz
        COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/docs/changelog > changelog.gz
        DEPENDS docs/changelog
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        VERBATIM)
    add_custom_target(compressed_docs ALL
        DEPENDS ${PROJECT_BINARY_DIR}/pointer-stride.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/pointer-stride.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})
endif()
