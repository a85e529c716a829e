# Builds the save "PARAM.SFO" reader's fuzz target with clang's libFuzzer and runs it for a
# bounded number of inputs over the small seeds in tests/data/fuzz/host_param_file.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the PARAM.SFO fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/host_param_file_fuzz)
set(platform ${SOURCE_DIR}/platform/src)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/platform/include -I${platform}
            ${SOURCE_DIR}/tests/fuzz/host_param_file_fuzz.cpp ${platform}/apputil/param_file.cpp
            ${platform}/apputil/save_names.cpp ${platform}/core/settings.cpp -lcrypto -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the PARAM.SFO fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/host_param_file_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/host_param_file/*)
kiv_fuzz_run(${out} ${corpus} 4096 PARAM.SFO)
