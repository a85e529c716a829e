# Builds the MP3 stream helpers' fuzz target with clang's libFuzzer and runs it for a bounded
# number of inputs over the test sounds kivsound wrote.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS (folder of seeds).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the audio fuzz target is skipped")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(out ${BINARY_DIR}/vesquith_audio_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${engine} -I${SOURCE_DIR}/vesquith/TAMSK/Source
            -I${SOURCE_DIR}/platform/include ${SOURCE_DIR}/tests/fuzz/vesquith_audio_fuzz.cpp
            ${engine}/Audio/Mp3Header.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the audio fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_audio_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_audio_
                        -max_len=16384 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the audio fuzz target found a fault")
endif()
