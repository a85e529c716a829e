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

# Writes kivgxt's texture containers of blocks.png in each format and layout into `corpus`.
function(kiv_fuzz_gxt_seeds kivgxt corpus)
    foreach(variant rgba:linear dxt1:linear dxt5:swizzled p8:linear rgba:swizzled)
        string(REPLACE ":" ";" parts ${variant})
        list(GET parts 0 format)
        list(GET parts 1 layout)
        execute_process(COMMAND ${kivgxt} ${SOURCE_DIR}/tests/data/gxm/blocks.png
                                -o ${corpus}/${format}_${layout}.gxt --format ${format}
                                --layout ${layout}
                        RESULT_VARIABLE made)
        if(NOT made EQUAL 0)
            message(FATAL_ERROR "kivgxt could not write the ${format} ${layout} seed")
        endif()
    endforeach()
endfunction()

# Builds `out` from the instrumented sources (the arguments after the keyword SOURCES) with the
# build's libraries (LIBS, "|"-separated, as they are) and the system libraries they need;
# `what` names the target in the failure. Include directories come in INCLUDES, further link
# arguments in LINK.
function(kiv_fuzz_build_with_libs out what)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "LIBS" "INCLUDES;SOURCES;LINK")
    string(REPLACE "|" ";" libs "${arg_LIBS}")
    set(includes)
    foreach(dir ${arg_INCLUDES})
        list(APPEND includes -I${dir})
    endforeach()
    execute_process(
        COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
                -fno-sanitize-recover=all ${includes} ${arg_SOURCES}
                -Wl,--start-group ${libs} -Wl,--end-group ${arg_LINK}
                -lpng -ljpeg -lz -lcurl -lSDL2 -lX11 -lcrypto -lxxhash -lmpg123 -lEGL -lGLESv2 -ldl -lpthread
                -o ${out}
        RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "the ${what} fuzz target did not build")
    endif()
endfunction()
