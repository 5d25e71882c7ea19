# Run by cpack on the staged tree before it packs it. cpack makes the folders with its caller's
# umask; they get the usual mode here, so a package made under another umask holds the same bytes.
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
list(APPEND folders ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${folder})
        file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
