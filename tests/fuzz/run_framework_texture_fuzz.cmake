# Builds the framework texture fuzz target with clang's libFuzzer (the image layer, the
# framework's inflate and the platform's texture container and record calls) and runs it for a
# bounded number of inputs over the test images and kivgxt's containers.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS (the test images), KIVGXT.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the framework texture fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/framework_texture_fuzz)
file(GLOB_RECURSE sources ${SOURCE_DIR}/quv/src/misc/image/*.cpp)
set(gxm ${SOURCE_DIR}/platform/src/gxm)
list(APPEND sources ${SOURCE_DIR}/quv/src/misc/buffer/buffer.cpp
                    ${SOURCE_DIR}/quv/src/std/stdc/setjmp.cpp
                    ${SOURCE_DIR}/quv/src/misc/compress/decompress.cpp
                    ${SOURCE_DIR}/tests/fuzz/fuzz_image_stand_ins.cpp
                    ${SOURCE_DIR}/platform/src/gxt/gxt_container.cpp ${gxm}/texture_record.cpp
                    ${gxm}/memory_layout.cpp ${gxm}/texture_decode.cpp)
# The vptr check needs type information of framework classes the target does not build.
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize=vptr -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src
            -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/platform/src
            ${SOURCE_DIR}/tests/fuzz/framework_texture_fuzz.cpp ${sources}
            -lpng -ljpeg -ltiff -lgif -lz -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the framework texture fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/framework_texture_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${CORPUS}/*)
kiv_fuzz_gxt_seeds(${KIVGXT} ${corpus})
kiv_fuzz_run(${out} ${corpus} 16384 "framework texture")
