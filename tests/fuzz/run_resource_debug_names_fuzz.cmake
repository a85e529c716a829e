# Builds the resource debug name fuzz target with clang's libFuzzer and runs it for a bounded
# number of inputs over the name files rcc writes for the build's resources.
# Arguments: SOURCE_DIR, BINARY_DIR, RCC, RUNS, CXX (the project's C++ compiler).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the resource debug name fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/resource_debug_names_fuzz)
include(${CMAKE_CURRENT_LIST_DIR}/resource_fuzz_sources.cmake)
kiv_fuzz_resource_sources(sources)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src -I${SOURCE_DIR}/platform/include
            ${SOURCE_DIR}/tests/fuzz/resource_debug_names_fuzz.cpp ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the resource debug name fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/resource_debug_names_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus})
file(GLOB descriptions ${SOURCE_DIR}/tools/rcc/resources/*.xml)
foreach(description ${descriptions})
    get_filename_component(name ${description} NAME_WE)
    execute_process(COMMAND ${RCC} ${description} -o ${BINARY_DIR}/${name}_names.rco
                            --rcd ${corpus}/${name}.rcd
                    RESULT_VARIABLE written)
    if(NOT written EQUAL 0)
        message(FATAL_ERROR "rcc could not write the debug names of ${name}")
    endif()
endforeach()
kiv_fuzz_run(${out} ${corpus} 16384 "resource debug name")
