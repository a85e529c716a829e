# Builds the image fuzz target with clang's libFuzzer and runs it for a bounded number of
# inputs over the test images the build wrote.
# Arguments: SOURCE_DIR (the repository), BINARY_DIR (where to build), CORPUS (the images), RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the image fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/image_fuzz)
# The image layer with plain stand-ins for the framework pieces it calls.
file(GLOB_RECURSE sources ${SOURCE_DIR}/quv/src/misc/image/*.cpp)
list(APPEND sources ${SOURCE_DIR}/quv/src/misc/buffer/buffer.cpp
                    ${SOURCE_DIR}/quv/src/std/stdc/setjmp.cpp
                    ${SOURCE_DIR}/tests/fuzz/fuzz_image_stand_ins.cpp
                    ${SOURCE_DIR}/tests/fuzz/fuzz_gxt_stand_ins.cpp)
# The vptr check needs type information of framework classes the target does not build.
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize=vptr -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src
            -I${SOURCE_DIR}/platform/include ${SOURCE_DIR}/tests/fuzz/image_fuzz.cpp ${sources}
            -lpng -ljpeg -ltiff -lgif -lz -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the image fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/image_fuzz_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB images ${CORPUS}/*)
file(COPY ${images} DESTINATION ${corpus})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/ -max_len=16384
                        -rss_limit_mb=1024 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the image fuzz target found a fault")
endif()
