# Builds the online client's fuzz target with clang's libFuzzer (the online worker, banner
# manager, network image loader, network lists and save-data cache instrumented, the reader's
# libraries of the build linked as they are) and runs it for a bounded number of inputs over
# seeds made of the network fixtures. The files are written into a root of the target's own.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, NETWORK (the network fixtures), LIBS
# ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the online fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The libraries carry the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the online fuzz target runs in the ordinary build")
    return()
endif()
set(app ${SOURCE_DIR}/vesquith/Viewer/Source/App)
set(out ${BINARY_DIR}/vesquith_online_fuzz)
kiv_fuzz_build_with_libs(${out} "online" LIBS "${LIBS}"
    INCLUDES ${SOURCE_DIR}/vesquith/Viewer/Source ${SOURCE_DIR}/vesquith/ViewerEngine
             ${SOURCE_DIR}/vesquith/TAMSK/Source ${SOURCE_DIR}/vesquith ${SOURCE_DIR}/platform/include
    SOURCES ${SOURCE_DIR}/tests/fuzz/vesquith_online_fuzz.cpp ${app}/ServerComms.cpp
            ${app}/ServerCommsSerialize.cpp ${app}/BannerManager.cpp ${app}/NetworkImageLoader.cpp
            ${app}/NetworkXmlParser.cpp)
# A seed of the fixtures' files in the target's order, and one without the picture.
set(corpus ${BINARY_DIR}/vesquith_online_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus})
set(separator ${BINARY_DIR}/vesquith_online_separator)
file(WRITE ${separator} "\n--file--\n")
set(parts)
foreach(name countries.xml banners.xml whatsnew.xml topsellers.xml banner_home_a.png)
    list(APPEND parts ${NETWORK}/${name} ${separator})
endforeach()
list(REMOVE_AT parts -1)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${corpus}/fixtures)
list(REMOVE_AT parts -1 -2)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${corpus}/no_picture)
kiv_fuzz_run(${out} ${corpus} 65536 "online")
