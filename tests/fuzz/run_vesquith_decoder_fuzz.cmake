# Builds the music decoders' fuzz target with clang's libFuzzer (the decoders and the streamer
# instrumented, the engine's libraries of the build linked as they are) and runs it for a
# bounded number of inputs over the test sounds kivsound wrote.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS, LIBS ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the decoder fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The libraries carry the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the decoder fuzz target runs in the ordinary build")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(out ${BINARY_DIR}/vesquith_decoder_fuzz)
kiv_fuzz_build_with_libs(${out} "decoder" LIBS "${LIBS}"
    INCLUDES ${engine} ${SOURCE_DIR}/vesquith/TAMSK/Source ${SOURCE_DIR}/vesquith
             ${SOURCE_DIR}/platform/include
    SOURCES ${SOURCE_DIR}/tests/fuzz/vesquith_decoder_fuzz.cpp ${engine}/Audio/AudioDecoder.cpp
            ${engine}/Audio/Mp3Decoder.cpp ${engine}/Audio/WaveDecoder.cpp
            ${engine}/Audio/Mp3Header.cpp ${engine}/Fs/AsyncStreamer.cpp ${engine}/Fs/Streamer.cpp)
set(corpus ${BINARY_DIR}/vesquith_decoder_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${CORPUS}/*)
kiv_fuzz_run(${out} ${corpus} 65536 "decoder")
