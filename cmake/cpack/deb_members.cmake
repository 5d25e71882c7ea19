# Run by cpack once it has made a .deb. cpack writes the package's three ar members to files of
# its own before it joins them, and the ar headers take those files' modes, which are the caller's
# umask's; so a package made under another umask would differ in those bytes. They are joined
# again here in ar's deterministic mode: owner 0, mode 644 and time 0 for each, in dpkg's order.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(members ${package}.members)
    file(REMOVE_RECURSE ${members})
    file(MAKE_DIRECTORY ${members})
    execute_process(COMMAND ${CPACK_POINTER_STRIDE_AR} x ${package}
        WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(
        COMMAND ${CPACK_POINTER_STRIDE_AR} rcD ${package} debian-binary control.tar.gz data.tar.gz
        WORKING_DIRECTORY ${members} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${members})
endforeach()
