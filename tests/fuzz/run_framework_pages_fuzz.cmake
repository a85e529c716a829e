# Builds the framework page fuzz target with clang's libFuzzer (the page, widget and parameter
# builders instrumented, the framework's libraries of the build linked as they are) and runs it
# for a bounded number of inputs over the plugin resources rcc writes for the build and the damaged one of the page tests.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, RCC, SHADERS (the generated shader headers), LIBS
# ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the framework page fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The libraries carry the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the framework page fuzz target runs in the ordinary build")
    return()
endif()
# The framework's web views bring the web engine the platform library runs.
find_package(PkgConfig QUIET)
set(web_engine)
if(PkgConfig_FOUND)
    pkg_check_modules(WPE QUIET wpe-webkit-1.1 wpebackend-fdo-1.0 wayland-server)
    if(WPE_FOUND)
        set(web_engine ${WPE_LDFLAGS})
    endif()
endif()
set(quv ${SOURCE_DIR}/quv/src)
file(GLOB params ${quv}/versatileparam/*.cpp)
set(out ${BINARY_DIR}/framework_pages_fuzz)
kiv_fuzz_build_with_libs(${out} "framework page" LIBS "${LIBS}"
    INCLUDES ${quv} ${SHADERS} ${SOURCE_DIR}/quv ${SOURCE_DIR}/platform/include
             ${SOURCE_DIR}/lowlayer/src
    SOURCES ${SOURCE_DIR}/tests/fuzz/framework_pages_fuzz.cpp ${quv}/toplevel/plugin_pages.cpp
            ${quv}/toplevel/plugin_widgets.cpp ${quv}/toplevel/plugin_param_bridge.cpp ${params}
    LINK ${web_engine} -ltiff -lgif -lfreetype -lharfbuzz)
set(corpus ${BINARY_DIR}/framework_pages_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/appmodel/*.rco)
file(GLOB descriptions ${SOURCE_DIR}/tools/rcc/resources/*_plugin.xml
     ${SOURCE_DIR}/tests/data/appmodel/*.xml)
foreach(description ${descriptions})
    get_filename_component(name ${description} NAME_WE)
    execute_process(COMMAND ${RCC} ${description} -o ${corpus}/${name}.rco
                    RESULT_VARIABLE written)
    if(NOT written EQUAL 0)
        message(FATAL_ERROR "rcc could not write the plugin resource ${name}")
    endif()
endforeach()
kiv_fuzz_run(${out} ${corpus} 65536 "framework page")
