# Builds the reader's UI description fuzz target with clang's libFuzzer (toolkit, foundation
# and memory library sources, the host's low heap) and runs it over its seed corpus.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the UI fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith)
file(GLOB sources ${reader}/UiSystem/source/*.cpp ${reader}/TAMSK/Source/Fp/*.cpp
     ${reader}/TAMSK/Source/Fp/FpXml/*.cpp ${reader}/memory/*.cpp)
list(APPEND sources ${SOURCE_DIR}/platform/src/clib/low_heap.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_ui_stand_ins.cpp)
set(out ${BINARY_DIR}/vesquith_ui_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${reader} -I${reader}/TAMSK/Source
            -I${SOURCE_DIR}/platform/include ${SOURCE_DIR}/tests/fuzz/vesquith_ui_fuzz.cpp
            ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the UI fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_ui_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_ui_
                        -max_len=8192 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the UI fuzz target found a fault")
endif()
