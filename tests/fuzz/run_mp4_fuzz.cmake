# Builds the box walker, book container and archive handle fuzz target with clang's libFuzzer and runs it for a bounded number
# of inputs over the seeds under tests/data.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the box walker fuzz target is skipped")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
set(base ${SOURCE_DIR}/vesquith/TAMSK/Source)
file(GLOB archive ${engine}/Archive/*.cpp)
file(GLOB mp4 ${engine}/Mp4/*.cpp)
# The archive manager and what stands on it need threads and resources the stand-ins lack.
list(FILTER archive EXCLUDE REGEX "/(ArchiveManager|SyncLodexStreamer)[.]cpp$")
set(out ${BINARY_DIR}/vesquith_mp4_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${engine} -I${SOURCE_DIR}/vesquith -I${base}
            -I${SOURCE_DIR}/platform/include
            ${SOURCE_DIR}/tests/fuzz/vesquith_mp4_fuzz.cpp ${mp4}
            ${SOURCE_DIR}/tests/fuzz/lodex_fuzz_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/missing_files_stand_ins.cpp ${archive} ${engine}/Fs/Streamer.cpp
            ${engine}/Memory/Allocator.cpp ${base}/Fp/FwBaseAssert.cpp ${base}/Fp/FwString.cpp
            ${base}/Fp/FwCrc.cpp -lz -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the box walker fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_mp4_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
# Books and packed archives the build wrote, named by the test's environment.
string(REPLACE ":" ";" extra_corpora "$ENV{KIV_FUZZ_EXTRA_CORPORA}")
foreach(extra ${extra_corpora})
    if(IS_DIRECTORY ${extra})
        file(GLOB extra_files ${extra}/*)
        file(COPY ${extra_files} DESTINATION ${work})
    endif()
endforeach()
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_mp4_
                        -max_len=400000 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the box walker fuzz target found a fault")
endif()
