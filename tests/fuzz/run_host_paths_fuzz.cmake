# Builds the host path fuzz target (the web root's "file:" mapping and device paths) with clang's
# libFuzzer and runs it for a bounded number of inputs over the small seeds in
# tests/data/fuzz/host_paths. Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the host path fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/host_paths_fuzz)
set(platform ${SOURCE_DIR}/platform/src)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/platform/include -I${platform}
            ${SOURCE_DIR}/tests/fuzz/host_paths_fuzz.cpp ${platform}/web/web_root.cpp
            ${platform}/io/device_map.cpp ${platform}/core/settings.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the host path fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/host_paths_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/host_paths/*)
kiv_fuzz_run(${out} ${corpus} 1024 "host path")
