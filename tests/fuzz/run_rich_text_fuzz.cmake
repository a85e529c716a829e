# Builds the rich-text fuzz target (parser and layouter) with clang's libFuzzer and runs it for a bounded number of
# inputs over the hand-written markup corpus. Arguments: SOURCE_DIR, BINARY_DIR, RUNS, SHADERS
# (the build's generated shader headers, which the widget headers name).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the rich-text fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/rich_text_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src -I${SOURCE_DIR}/platform/include
            -I${SHADERS} -I${SOURCE_DIR}/tests/common ${SOURCE_DIR}/tests/fuzz/rich_text_fuzz.cpp
            ${SOURCE_DIR}/quv/src/widget/w_rich_text_parser.cpp
            ${SOURCE_DIR}/quv/src/widget/w_rich_text_layouter.cpp
            ${SOURCE_DIR}/quv/src/std/stdc/ctype.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the rich-text fuzz target did not build")
endif()
set(corpus ${BINARY_DIR}/rich_text_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB seeds ${SOURCE_DIR}/tests/data/rich_text/*.txt)
file(COPY ${seeds} DESTINATION ${corpus})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -timeout=10 -artifact_prefix=${BINARY_DIR}/
                        -max_len=16384 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the rich-text fuzz target found a fault")
endif()
