# The changelog's top entry is where a release is written down, so the version, the maintainer
# and the release date are read from it rather than typed again: a new version cannot be built
# without its entry.
#   pointer-stride (VERSION) DISTRIBUTION; urgency=...
#    -- MAINTAINER  DAY, DD MON YYYY HH:MM:SS +ZZZZ
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../docs/changelog changelog_lines)
list(GET changelog_lines 0 changelog_top)
if(NOT changelog_top MATCHES "^pointer-stride \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "docs/changelog: the top line names no version: ${changelog_top}")
endif()
set(changelog_version ${CMAKE_MATCH_1})

set(trailer "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
string(APPEND trailer "([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+][0-9][0-9][0-9][0-9])$")
list(FILTER changelog_lines INCLUDE REGEX "${trailer}")
list(GET changelog_lines 0 changelog_trailer)
if(NOT changelog_trailer MATCHES "${trailer}")
    message(FATAL_ERROR "docs/changelog: the top entry has no ' -- maintainer  date' line")
endif()
set(changelog_maintainer ${CMAKE_MATCH_1})
set(day ${CMAKE_MATCH_2})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_3} month)
set(year ${CMAKE_MATCH_4})
set(time_of_day "${CMAKE_MATCH_5} * 3600 + ${CMAKE_MATCH_6} * 60 + ${CMAKE_MATCH_7}")
string(REGEX REPLACE "([-+])(..)(..)" "\\1(\\2 * 3600 + \\3 * 60)" offset ${CMAKE_MATCH_8})

# Seconds since 1970 in UTC, by the days-from-civil count of the Gregorian calendar: years start
# in March, so a leap day falls at the end of one.
if(month LESS 0)
    message(FATAL_ERROR "docs/changelog: no month in ${changelog_trailer}")
elseif(month LESS 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 10")
else()
    math(EXPR month "${month} - 2")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + \
(153 * ${month} + 2) / 5 + ${day} - 1")
math(EXPR changelog_epoch
    "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + ${time_of_day} - ${offset}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/../docs/changelog)

# changelog_rpm(FILE RELEASE) writes the whole changelog as RPM's %changelog wants it, newest
# first as it stands: for each entry "* Sun Dec 20 2026 MAINTAINER - VERSION-RELEASE", then its
# items, each "- " and its text, its later lines indented.
function(changelog_rpm file release)
    file(STRINGS ${PROJECT_SOURCE_DIR}/docs/changelog lines)
    set(text "")
    set(items "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^pointer-stride \\(([^)]+)\\) ")
            set(version ${CMAKE_MATCH_1})
        elseif(line MATCHES "^  \\* (.*)$")
            string(APPEND items "- ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^    (.*)$")
            string(APPEND items "  ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^ -- (.+ <[^>]+>)  (...), ([0-9]+) (...) ([0-9]+) ")
            set(day ${CMAKE_MATCH_3})
            if(day LESS 10)
                set(day "0${day}")
            endif()
            string(APPEND text "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${day} ${CMAKE_MATCH_5} "
                "${CMAKE_MATCH_1} - ${version}-${release}\n${items}\n")
            set(items "")
        endif()
    endforeach()
    string(STRIP "${text}" text)
    file(WRITE ${file} "${text}\n")
endfunction()
