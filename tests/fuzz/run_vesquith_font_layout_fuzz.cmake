# Builds the bitmap font fuzz target with clang's libFuzzer and runs it for a bounded number of
# inputs over the font configurations kivfont wrote.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS (folder of seeds).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the bitmap font fuzz target is skipped")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(base ${SOURCE_DIR}/vesquith/TAMSK/Source)
set(out ${BINARY_DIR}/vesquith_font_layout_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${engine} -I${base} -I${SOURCE_DIR}/vesquith
            -I${SOURCE_DIR}/platform/include ${SOURCE_DIR}/tests/fuzz/vesquith_font_layout_fuzz.cpp
            ${engine}/Fonts/Font.cpp ${engine}/Textures/TextureMetaData.cpp ${base}/Fp/String.cpp
            ${base}/Fp/FwMemAllocator.cpp -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the bitmap font fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_font_layout_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1
                        -artifact_prefix=${BINARY_DIR}/vesquith_font_layout_ -max_len=65536 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the bitmap font fuzz target found a fault")
endif()
