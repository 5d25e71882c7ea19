# Run by cpack once it has made a tarball or a ZIP, which hold each file as the builder has it:
# archive_owner.py writes them again owned by root, with the package's own modes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.(tar\\.gz|zip)$")
        continue()
    endif()
    execute_process(
        COMMAND ${CPACK_POINTER_STRIDE_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/archive_owner.py ${package}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
