# Builds the host decoder fuzz target with clang's libFuzzer and runs it for a bounded number
# of inputs over the small seed corpus kept in tests/data/fuzz/host_decoders.
# Arguments: SOURCE_DIR (the repository), BINARY_DIR (where to build), RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the host decoder fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/host_decoder_fuzz)
file(GLOB sources ${SOURCE_DIR}/platform/src/jpeg/*.cpp ${SOURCE_DIR}/platform/src/png/*.cpp
                  ${SOURCE_DIR}/platform/src/audiodec/*.cpp)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/platform/src
            ${SOURCE_DIR}/tests/fuzz/host_decoder_fuzz.cpp ${sources} -ljpeg -lpng -lmpg123 -lz
            -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the host decoder fuzz target did not build")
endif()

# libFuzzer writes what it finds into the first corpus folder: work on a copy of the seeds.
set(corpus ${BINARY_DIR}/host_decoder_fuzz_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB seeds ${SOURCE_DIR}/tests/data/fuzz/host_decoders/*)
file(COPY ${seeds} DESTINATION ${corpus})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/ -max_len=4096 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the host decoder fuzz target found a fault")
endif()
