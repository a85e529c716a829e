# Builds the resource fuzz target with clang's libFuzzer and runs it for a bounded number of
# inputs over a corpus of the resource files the build wrote, whole and damaged.
# Arguments: SOURCE_DIR (the repository), BINARY_DIR (where to build), RUN_ROOT, RCC, RUNS,
# CXX (the project's C++ compiler).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the resource fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/resource_fuzz)
include(${CMAKE_CURRENT_LIST_DIR}/resource_fuzz_sources.cmake)
kiv_fuzz_resource_sources(sources)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src -I${SOURCE_DIR}/platform/include
            ${SOURCE_DIR}/tests/fuzz/resource_fuzz.cpp ${sources}
            ${SOURCE_DIR}/tests/fuzz/fuzz_no_local_files.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the resource fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/resource_fuzz_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB_RECURSE resources ${RUN_ROOT}/vs0/*.rco)
file(COPY ${resources} DESTINATION ${corpus})
foreach(damage version truncate string-terminator sibling-cycle tree-past-end
               tree-one-byte-over intarray-odd)
    execute_process(COMMAND ${RCC} ${SOURCE_DIR}/tools/rcc/resources/common_resource.xml
                            -o ${corpus}/common_${damage}.rco --damage ${damage}
                    RESULT_VARIABLE written)
    if(NOT written EQUAL 0)
        message(FATAL_ERROR "rcc could not write the damaged resource ${damage}")
    endif()
endforeach()

execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/ -max_len=16384 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the resource fuzz target found a fault")
endif()
