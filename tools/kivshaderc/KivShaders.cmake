# kiv_add_shaders(TARGET target SOURCES file.kvs...)
# Compiles each program source with kivshaderc into a C++ file that defines its data function,
# and adds the generated files to the target.
function(kiv_add_shaders)
    cmake_parse_arguments(ARG "" "TARGET" "SOURCES" ${ARGN})
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(absolute ${source} ABSOLUTE)
        get_filename_component(stem ${source} NAME_WE)
        get_filename_component(ext ${source} EXT)
        string(REPLACE "." "_" ext_name "${ext}")
        set(output ${CMAKE_CURRENT_BINARY_DIR}/shaders/${stem}${ext_name}.cpp)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/shaders
            COMMAND kivshaderc ${absolute} -o ${output}
            DEPENDS ${absolute} kivshaderc
            COMMENT "Compiling program ${source}")
        target_sources(${ARG_TARGET} PRIVATE ${output})
    endforeach()
endfunction()
