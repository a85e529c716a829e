# Builds the comic view's fuzz target with clang's libFuzzer (the comic engine's sources
# instrumented, the engine's libraries of the build linked as they are) and runs it for a
# bounded number of inputs over the sample binaries.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS, LIBS ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the comic view fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The libraries carry the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the comic view fuzz target runs in the ordinary build")
    return()
endif()
string(REPLACE "|" ";" libs "${LIBS}")
file(GLOB sources ${SOURCE_DIR}/vesquith/Viewer/Source/Comic/*.cpp)
# The application's reader helper follows the application's options: not part of the view.
list(FILTER sources EXCLUDE REGEX "ViewerReaderHelper\\.cpp$")
set(includes)
foreach(dir vesquith/Viewer/Source vesquith/ViewerEngine vesquith/TAMSK/Source vesquith
            platform/include)
    list(APPEND includes -I${SOURCE_DIR}/${dir})
endforeach()
set(out ${BINARY_DIR}/vesquith_comic_view_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${includes}
            ${SOURCE_DIR}/tests/fuzz/vesquith_comic_view_fuzz.cpp ${sources}
            -Wl,--start-group ${libs} -Wl,--end-group
            -lpng -ljpeg -lz -lcurl -lSDL2 -lX11 -lcrypto -lxxhash -lmpg123 -lEGL -lGLESv2 -ldl -lpthread
            -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the comic view fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_comic_view_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_comic_view_
                        -max_len=65536 -rss_limit_mb=4096 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the comic view fuzz target found a fault")
endif()
