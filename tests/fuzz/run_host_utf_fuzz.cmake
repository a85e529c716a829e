# Builds the host UTF conversion fuzz target with clang's libFuzzer and runs it for a bounded
# number of inputs over the small seeds in tests/data/fuzz/utf. Arguments: SOURCE_DIR,
# BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the host UTF fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/host_utf_fuzz)
set(ces ${SOURCE_DIR}/platform/src/ces)
kiv_fuzz_build_utf8_scan_avx2(${CLANGXX} ${out}_utf8_scan_avx2.o)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/platform/src
            ${SOURCE_DIR}/tests/fuzz/host_utf_fuzz.cpp ${ces}/ces.cpp ${ces}/utf8_scan.cpp
            ${out}_utf8_scan_avx2.o ${ces}/utf8_transcode.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the host UTF fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/host_utf_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/utf/*)
kiv_fuzz_run(${out} ${corpus} 4096 "host UTF")
