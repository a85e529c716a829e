# Builds the packed archive fuzz target with clang's libFuzzer and runs it for a bounded number
# of inputs over the archives kivlodex wrote into the run root.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the archive fuzz target is skipped")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(base ${SOURCE_DIR}/vesquith/TAMSK/Source)
file(GLOB archive ${engine}/Archive/*.cpp)
# The archive manager and what stands on it need threads and resources the stand-ins lack.
list(FILTER archive EXCLUDE REGEX "/(ArchiveManager|ArchiveHandle|SyncLodexStreamer)[.]cpp$")
set(out ${BINARY_DIR}/vesquith_lodex_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${engine} -I${SOURCE_DIR}/vesquith -I${base}
            -I${SOURCE_DIR}/platform/include
            ${SOURCE_DIR}/tests/fuzz/vesquith_lodex_fuzz.cpp
            ${SOURCE_DIR}/tests/fuzz/lodex_fuzz_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/missing_files_stand_ins.cpp ${archive} ${engine}/Fs/Streamer.cpp
            ${engine}/Memory/Allocator.cpp ${base}/Fp/FwBaseAssert.cpp ${base}/Fp/FwString.cpp
            ${base}/Fp/FwCrc.cpp -lz -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the archive fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_lodex_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_lodex_
                        -max_len=400000 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the archive fuzz target found a fault")
endif()
