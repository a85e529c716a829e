# Builds one of the comic engine's fuzz targets (comic binary or launch data) with clang's
# libFuzzer and runs it for a bounded number of inputs over its seeds.
# Arguments: SOURCE_DIR, BINARY_DIR, NAME (comic or launch), RUNS, CORPUS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the ${NAME} fuzz target is skipped")
    return()
endif()
set(comic_dir ${SOURCE_DIR}/vesquith/Viewer/Source/Comic)
if(NAME STREQUAL "comic")
    set(sources ${comic_dir}/ComicBinaryCheck.cpp ${comic_dir}/ComicHeaderConvert.cpp
                ${comic_dir}/SpreadTableHandler.cpp)
elseif(NAME STREQUAL "launch")
    set(sources ${comic_dir}/CodedStringParser.cpp)
else()
    message(FATAL_ERROR "unknown fuzz target ${NAME}")
endif()
set(out ${BINARY_DIR}/vesquith_${NAME}_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/vesquith/Viewer/Source
            ${SOURCE_DIR}/tests/fuzz/vesquith_${NAME}_fuzz.cpp ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the ${NAME} fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_${NAME}_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_${NAME}_
                        -max_len=65536 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the ${NAME} fuzz target found a fault")
endif()
