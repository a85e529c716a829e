# Builds the host binary-reader fuzz target with clang's libFuzzer and runs it for a bounded
# number of inputs. Its seeds are made here by our tools: texture containers of each format and
# layout (kivgxt) and the test programs' binaries (kivshaderc).
# Arguments: SOURCE_DIR (the repository), BINARY_DIR (where to build), KIVGXT, SHADERC, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the host binary fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/host_binary_fuzz)
set(gxm ${SOURCE_DIR}/platform/src/gxm)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/platform/src
            ${SOURCE_DIR}/tests/fuzz/host_binary_fuzz.cpp ${SOURCE_DIR}/platform/src/gxt/gxt_container.cpp
            ${gxm}/texture_record.cpp ${gxm}/texture_decode.cpp ${gxm}/memory_layout.cpp
            ${gxm}/program_format.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the host binary fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/host_binary_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/host_binary/*)
kiv_fuzz_gxt_seeds(${KIVGXT} ${corpus})
file(GLOB programs ${SOURCE_DIR}/tests/data/gxm/*.kvs)
foreach(program ${programs})
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${SHADERC} ${program} -o ${BINARY_DIR}/host_binary_fuzz_${name}.cpp
                            --bin ${corpus}/${name}.bin
                    RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "kivshaderc could not write the seed of ${name}")
    endif()
endforeach()
kiv_fuzz_run(${out} ${corpus} 20000 "host binary")
