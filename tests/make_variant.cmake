# Writes an edited main.cpp, as a teacher would edit it, for the page's test to make a page of:
# each FROM|TO pair of EDITS replaces every FROM. An edit that finds nothing fails, so a main.cpp
# that has moved on cannot leave the edited page the same as the real one.
# Usage: cmake -DSOURCE=main.cpp -DEDITS=from|to|from|to... -DOUTPUT=edited.cpp -P make_variant.cmake
file(READ ${SOURCE} text)
string(REPLACE "|" ";" edits "${EDITS}")
while(edits)
    list(POP_FRONT edits from to)
    string(FIND "${text}" "${from}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${SOURCE} has no \"${from}\" to make \"${to}\"")
    endif()
    string(REPLACE "${from}" "${to}" text "${text}")
endwhile()
file(WRITE ${OUTPUT} "${text}")
