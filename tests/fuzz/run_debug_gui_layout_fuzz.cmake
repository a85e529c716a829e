# Builds the layout fuzz target with clang's libFuzzer and runs it for a bounded number of
# inputs over the layout fixtures. Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the layout fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/debug_gui_layout_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src -I${SOURCE_DIR}/platform/include
            ${SOURCE_DIR}/tests/fuzz/debug_gui_layout_fuzz.cpp
            ${SOURCE_DIR}/tests/fuzz/debug_gui_stand_ins.cpp
            ${SOURCE_DIR}/quv/src/debug_gui/debug_gui_layout_text.cpp
            ${SOURCE_DIR}/quv/src/common/tokenizer.cpp
            ${SOURCE_DIR}/quv/src/common/string_format.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the layout fuzz target did not build")
endif()
set(corpus ${BINARY_DIR}/debug_gui_layout_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB fixtures ${SOURCE_DIR}/tests/data/debug_gui/*.xml)
file(COPY ${fixtures} DESTINATION ${corpus})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -timeout=10 -artifact_prefix=${BINARY_DIR}/
                        -max_len=4096 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the layout fuzz target found a fault")
endif()
