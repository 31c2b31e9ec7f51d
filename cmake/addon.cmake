# add_addon(<target> NAME <file name without extension> SOURCES ... [LIBRARIES ...])
# Builds a plug-in module <ADDONS_OUTPUT_DIR>/<name>.addon64 that exports only
# what the plug-in marks for export and links its own copy of the plug-in base.
function(add_addon target)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    add_library(${target} MODULE ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${ARG_NAME}"
        SUFFIX ".addon64"
        LIBRARY_OUTPUT_DIRECTORY "${ADDONS_OUTPUT_DIR}"
        RUNTIME_OUTPUT_DIRECTORY "${ADDONS_OUTPUT_DIR}"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${target} PRIVATE addon_base addon_entry ${ARG_LIBRARIES})
    if(NOT WIN32)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()
