# Compiles the application's front-end manager with the locales and options it owns, the
# memory-card state, and the metadata records the screens and renderers read with an inert
# browse model for the targets' doubles (tests/fuzz/vesquith_library_stand_ins.cpp), over the
# application fuzz targets' engine stand-ins, apart and without the vptr check (the stand-ins
# leave out the classes' type information), for the fuzz targets that link it in.
# vesquith_frontend_manager_part(<work folder> <objects variable> <extra source>...) reads
# CLANGXX, reader, SOURCE_DIR and includes from the calling script.
function(vesquith_frontend_manager_part work objects)
    file(REMOVE_RECURSE ${work})
    file(MAKE_DIRECTORY ${work})
    set(app_sources ${reader}/ViewerEngine/Os/DateTime.cpp
        ${SOURCE_DIR}/tests/fuzz/vesquith_app_stand_ins.cpp
        ${SOURCE_DIR}/tests/fuzz/vesquith_library_stand_ins.cpp ${ARGN})
    foreach(part FrontendManager Locale LocaleManager LanguageHandler Option OptionsRegistry
            OptionsManager SaveDataSerialiser LoadedSetManager MetadataInfo TagOrderTable MediaState)
        list(APPEND app_sources ${reader}/Viewer/Source/App/${part}.cpp)
    endforeach()
    execute_process(
        COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined
                -fno-sanitize-recover=all -fno-sanitize=vptr ${includes} -c ${app_sources}
        WORKING_DIRECTORY ${work} RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "the fuzz target's front-end manager part did not build")
    endif()
    file(GLOB built_objects ${work}/*.o)
    set(${objects} ${built_objects} PARENT_SCOPE)
endfunction()
