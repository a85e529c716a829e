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
string(REPLACE "|" ";" libs "${LIBS}")
set(app ${SOURCE_DIR}/vesquith/Viewer/Source/App)
set(includes)
foreach(dir vesquith/Viewer/Source vesquith/ViewerEngine vesquith/TAMSK/Source vesquith
            platform/include)
    list(APPEND includes -I${SOURCE_DIR}/${dir})
endforeach()
set(out ${BINARY_DIR}/vesquith_online_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${includes} ${SOURCE_DIR}/tests/fuzz/vesquith_online_fuzz.cpp
            ${app}/ServerComms.cpp ${app}/ServerCommsSerialize.cpp ${app}/BannerManager.cpp
            ${app}/NetworkImageLoader.cpp ${app}/NetworkXmlParser.cpp
            -Wl,--start-group ${libs} -Wl,--end-group
            -lpng -ljpeg -lz -lcurl -lSDL2 -lX11 -lcrypto -lmpg123 -lEGL -lGLESv2 -ldl -lpthread
            -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the online fuzz target did not build")
endif()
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
