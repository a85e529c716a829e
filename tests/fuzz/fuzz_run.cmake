# Steps the run scripts of the host fuzz targets share. Include after fuzz_budget.cmake.

# A fresh corpus folder `dir` holding copies of the files the globs match: libFuzzer writes what
# it finds into the first corpus folder, so the seeds themselves stay untouched.
function(kiv_fuzz_fresh_corpus dir)
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    foreach(pattern ${ARGN})
        file(GLOB seeds ${pattern})
        if(seeds)
            file(COPY ${seeds} DESTINATION ${dir})
        endif()
    endforeach()
endfunction()

# Runs the built target over the corpus within the budget, from seed 1; a fault fails the run.
function(kiv_fuzz_run program corpus max_len what)
    execute_process(COMMAND ${program} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/
                            -max_len=${max_len} ${corpus}
                    RESULT_VARIABLE fuzzed)
    if(NOT fuzzed EQUAL 0)
        message(FATAL_ERROR "the ${what} fuzz target found a fault")
    endif()
endfunction()

# Builds the host's vectorised UTF-8 scan into `object`: it needs its own instruction set flag,
# so it is compiled apart from the target's other sources.
function(kiv_fuzz_build_utf8_scan_avx2 clang object)
    execute_process(
        COMMAND ${clang} -std=c++20 -O1 -g -mavx2 -fsanitize=fuzzer-no-link,address,undefined
                -fno-sanitize-recover=all -I${SOURCE_DIR}/platform/include
                -I${SOURCE_DIR}/platform/src -c ${SOURCE_DIR}/platform/src/ces/utf8_scan_avx2.cpp
                -o ${object}
        RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "the vectorised UTF-8 scan did not build for a fuzz target")
    endif()
endfunction()
