# Builds the font fuzz target with clang's libFuzzer and runs it for a bounded number of inputs
# over a corpus of the Latin system fonts and the emoji image font the build wrote.
# Arguments: SOURCE_DIR (the repository), BINARY_DIR (where to build), RUN_ROOT, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the font fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/font_fuzz)
file(GLOB_RECURSE sources ${SOURCE_DIR}/quv/src/graphics/pgf_font/*.cpp)
list(APPEND sources ${SOURCE_DIR}/quv/src/graphics/text/fontcache/mycache.cpp
                    ${SOURCE_DIR}/quv/src/graphics/text/emoji_image_font.cpp
                    ${SOURCE_DIR}/tests/fuzz/font_fuzz_stand_ins.cpp
                    ${SOURCE_DIR}/tests/fuzz/emoji_fuzz_stand_ins.cpp)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${SOURCE_DIR}/quv/src -I${SOURCE_DIR}/platform/include
            ${SOURCE_DIR}/tests/fuzz/font_fuzz.cpp ${sources} -lz -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the font fuzz target did not build")
endif()

set(corpus ${BINARY_DIR}/font_fuzz_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
foreach(n 8 9 12 15)
    file(COPY ${RUN_ROOT}/vs0/data/font/pgf/ltn${n}.pgf DESTINATION ${corpus})
endforeach()
file(COPY ${RUN_ROOT}/vs0/data/font/emoji/imagefont.bin DESTINATION ${corpus})

execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/font_
                        -max_len=65536 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the font fuzz target found a fault")
endif()
