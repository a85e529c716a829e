# kiv_add_shaders(TARGET target [WRAPPERS] SOURCES file.kvs...)
# Compiles each program source with kivshaderc into a C++ file that defines its data function,
# and adds the generated files to the target. With WRAPPERS each program also gets its shader
# wrapper header, "cg/<folder>/<name>_vp.h" or "_fp.h" on the target's include path.
function(kiv_add_shaders)
    cmake_parse_arguments(ARG "WRAPPERS" "TARGET" "SOURCES" ${ARGN})
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(absolute ${source} ABSOLUTE)
        get_filename_component(stem ${source} NAME_WE)
        get_filename_component(ext ${source} EXT)
        string(REPLACE "." "_" ext_name "${ext}")
        set(output ${CMAKE_CURRENT_BINARY_DIR}/shaders/${stem}${ext_name}.cpp)
        set(outputs ${output})
        set(wrapper_args)
        if(ARG_WRAPPERS)
            get_filename_component(folder ${absolute} DIRECTORY)
            get_filename_component(folder ${folder} NAME)
            string(REGEX MATCH "^\\.(vp|fp)" kind "${ext}")
            string(SUBSTRING "${kind}" 1 2 kind)
            set(header ${CMAKE_CURRENT_BINARY_DIR}/shaders/cg/${folder}/${stem}_${kind}.h)
            list(APPEND outputs ${header})
            set(wrapper_args --wrapper ${header})
        endif()
        add_custom_command(OUTPUT ${outputs}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/shaders/cg/${folder}
            COMMAND kivshaderc ${absolute} -o ${output} ${wrapper_args}
            DEPENDS ${absolute} kivshaderc
            COMMENT "Compiling program ${source}")
        target_sources(${ARG_TARGET} PRIVATE ${outputs})
    endforeach()
    if(ARG_WRAPPERS)
        target_include_directories(${ARG_TARGET} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/shaders)
    endif()
endfunction()
