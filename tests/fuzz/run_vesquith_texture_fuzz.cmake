# Builds the texture creation fuzz target with clang's libFuzzer and runs it for a bounded
# number of inputs over the texture files kivtex and imggen wrote.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS (folder of seeds).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the texture fuzz target is skipped")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(base ${SOURCE_DIR}/vesquith/TAMSK/Source)
set(textures Texture TextureMetaData BlockTextures DdsTexture PixelTextures DxtDecompressor
             TextureDecoder TextureDecoderImpl)
list(TRANSFORM textures PREPEND ${engine}/Textures/)
list(TRANSFORM textures APPEND .cpp)
file(GLOB host ${SOURCE_DIR}/platform/src/jpeg/*.cpp ${SOURCE_DIR}/platform/src/png/*.cpp)
set(out ${BINARY_DIR}/vesquith_texture_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${engine} -I${base} -I${SOURCE_DIR}/vesquith
            -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/platform/src
            ${SOURCE_DIR}/tests/fuzz/vesquith_texture_fuzz.cpp
            ${SOURCE_DIR}/tests/fuzz/lodex_fuzz_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/missing_files_stand_ins.cpp ${textures}
            ${engine}/Resources/Resource.cpp ${engine}/Resources/ResourceManager.cpp
            ${engine}/Memory/Allocator.cpp ${base}/Fp/FwBaseAssert.cpp ${base}/Fp/FwString.cpp
            ${host} -ljpeg -lpng -lz -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the texture fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_texture_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_texture_
                        -max_len=65536 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the texture fuzz target found a fault")
endif()
