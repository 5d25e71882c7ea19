# Reads CMakePresets.json for the scripts that check it or list from it: after
# presets_json_read(FILE), preset_names lists the configure presets and preset_index_<name> is
# each one's place; preset_own_packages(NAME OUT) gives the Debian packages that a preset names
# itself, under the vendor key "pointer-stride/debian-packages", and preset_parents(NAME OUT) the
# presets it inherits.
function(presets_json_read file)
    file(READ ${file} json)
    set(presets_json "${json}" PARENT_SCOPE)
    string(JSON count LENGTH "${json}" configurePresets)
    set(names "")
    foreach(i RANGE 1 ${count})
        math(EXPR i "${i} - 1")
        string(JSON name GET "${json}" configurePresets ${i} name)
        set(preset_index_${name} ${i} PARENT_SCOPE)
        list(APPEND names ${name})
    endforeach()
    set(preset_names "${names}" PARENT_SCOPE)
endfunction()

# The strings of the JSON array at KEYS of configure preset NAME, a lone string as one; none where
# the key is absent.
function(preset_strings name out)
    if(NOT DEFINED preset_index_${name})
        message(FATAL_ERROR "no configure preset ${name}")
    endif()
    string(JSON value ERROR_VARIABLE absent
        GET "${presets_json}" configurePresets ${preset_index_${name}} ${ARGN})
    set(strings "")
    if(NOT absent)
        string(JSON type TYPE "${presets_json}" configurePresets ${preset_index_${name}} ${ARGN})
        if(type STREQUAL "STRING")
            set(strings "${value}")
        else()
            string(JSON count LENGTH "${value}")
            foreach(k RANGE 1 ${count})
                math(EXPR k "${k} - 1")
                string(JSON item GET "${value}" ${k})
                list(APPEND strings "${item}")
            endforeach()
        endif()
    endif()
    set(${out} "${strings}" PARENT_SCOPE)
endfunction()

function(preset_own_packages name out)
    preset_strings(${name} packages vendor pointer-stride/debian-packages)
    set(${out} "${packages}" PARENT_SCOPE)
endfunction()

function(preset_parents name out)
    preset_strings(${name} parents inherits)
    set(${out} "${parents}" PARENT_SCOPE)
endfunction()
