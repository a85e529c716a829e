# Builds the directory listing fuzz target with clang's libFuzzer (the listing helper, the
# file-system wrapper, the file servers and the host's date conversion) and runs it for a bounded
# number of inputs over the small listings in tests/data/fuzz/dir_listing.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the directory listing fuzz target is skipped")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(base ${SOURCE_DIR}/vesquith/TAMSK/Source)
file(GLOB rtc ${SOURCE_DIR}/platform/src/rtc/*.cpp)
set(out ${BINARY_DIR}/vesquith_dir_listing_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${engine} -I${base} -I${SOURCE_DIR}/vesquith
            -I${SOURCE_DIR}/vesquith/Viewer/Source -I${SOURCE_DIR}/platform/include
            -I${SOURCE_DIR}/platform/src ${SOURCE_DIR}/tests/fuzz/vesquith_dir_listing_fuzz.cpp
            ${engine}/Fs/DirParser.cpp ${engine}/Os/Fs.cpp ${engine}/Os/DateTime.cpp
            ${engine}/Fs/FileServerStack.cpp ${engine}/Fs/FileManager.cpp
            ${SOURCE_DIR}/vesquith/Viewer/Source/App/MediaFileHelpers.cpp
            ${base}/Fp/FwBaseAssert.cpp ${base}/Fp/FwString.cpp ${rtc} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the directory listing fuzz target did not build")
endif()
set(corpus ${BINARY_DIR}/vesquith_dir_listing_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/dir_listing/*)
kiv_fuzz_run(${out} ${corpus} 8192 "directory listing")
