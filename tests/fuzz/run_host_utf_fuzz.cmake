# Builds the host UTF conversion fuzz target with clang's libFuzzer and runs it for a bounded
# number of inputs over the small seeds in tests/data/fuzz/utf. Arguments: SOURCE_DIR,
# BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the host UTF fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/host_utf_fuzz)
set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
set(ces ${SOURCE_DIR}/platform/src/ces)
set(includes -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/platform/src)
# The vectorised scan needs its own instruction set flag, so it is built on its own.
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -mavx2 -fsanitize=fuzzer-no-link ${sanitize} ${includes}
            -c ${ces}/utf8_scan_avx2.cpp -o ${out}_utf8_scan_avx2.o
    RESULT_VARIABLE built)
if(built EQUAL 0)
    execute_process(
        COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer ${sanitize} ${includes}
                ${SOURCE_DIR}/tests/fuzz/host_utf_fuzz.cpp ${ces}/ces.cpp ${ces}/utf8_scan.cpp
                ${out}_utf8_scan_avx2.o ${ces}/utf8_transcode.cpp -o ${out}
        RESULT_VARIABLE built)
endif()
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the host UTF fuzz target did not build")
endif()

# libFuzzer writes what it finds into the first corpus folder: work on a copy of the seeds.
set(corpus ${BINARY_DIR}/host_utf_fuzz_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB seeds ${SOURCE_DIR}/tests/data/fuzz/utf/*)
file(COPY ${seeds} DESTINATION ${corpus})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/ -max_len=4096 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the host UTF fuzz target found a fault")
endif()
