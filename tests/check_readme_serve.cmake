# Fails unless the README serves the hosted page with the command and address that the page and
# the folder's own README give, which the build sets.
# Usage: cmake -DREADME=file "-DCOMMAND=command" -DADDRESS=address -P check_readme_serve.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${README} text)
foreach(said IN ITEMS "&& ${COMMAND}\n" "<${ADDRESS}>")
    string(FIND "${text}" "${said}" at)
    if(at EQUAL -1)
        message(SEND_ERROR "${README} does not say '${said}', as the build does")
    endif()
endforeach()
