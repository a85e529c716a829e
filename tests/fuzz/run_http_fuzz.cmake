# Builds the HTTP text fuzz target (response heads and URLs, the host's and the framework's
# readers) with clang's libFuzzer and runs it for a bounded number of inputs over the small
# hand-written seeds in tests/data/fuzz/http. Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the HTTP fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/http_fuzz)
set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
set(platform ${SOURCE_DIR}/platform/src)
set(quv ${SOURCE_DIR}/quv/src)
# The vectorised UTF-8 scan needs its own instruction set flag, so it is built on its own.
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -mavx2 -fsanitize=fuzzer-no-link ${sanitize}
            -I${SOURCE_DIR}/platform/include -I${platform} -c ${platform}/ces/utf8_scan_avx2.cpp
            -o ${out}_utf8_scan_avx2.o
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the HTTP fuzz target's UTF-8 scan did not build")
endif()
file(GLOB host_http ${platform}/http/*.cpp)
# The response readers' classes come with the framework's HTTP file readers, which nothing
# here calls: unused sections are dropped, and without type checks of virtual calls their type
# information is not needed.
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer ${sanitize} -fno-sanitize=vptr
            -ffunction-sections -Wl,--gc-sections -I${quv} -I${SOURCE_DIR}/platform/include
            -I${platform} ${SOURCE_DIR}/tests/fuzz/http_fuzz.cpp
            ${SOURCE_DIR}/tests/fuzz/http_fuzz_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/fuzz_stand_ins.cpp
            ${host_http} ${platform}/sysmodule/sysmodule.cpp ${platform}/ces/ces.cpp
            ${platform}/ces/utf8_scan.cpp ${out}_utf8_scan_avx2.o ${platform}/ces/utf8_transcode.cpp
            ${quv}/misc/file/http/http_status_line.cpp ${quv}/misc/file/http/http_header_list.cpp
            ${quv}/misc/file/http/range_reader.cpp ${quv}/misc/file/http/http_reader.cpp
            ${quv}/misc/file/zorb/http_reader_zorb.cpp ${quv}/misc/file/zorb/to_quv_error.cpp
            ${quv}/thread/mutex.cpp ${quv}/misc/url/url.cpp ${quv}/common/string_util.cpp
            ${quv}/common/utf_conversion.cpp ${quv}/std/stdc/strings.cpp ${quv}/std/stdc/ctype.cpp
            ${quv}/std/stdc/prnt.cpp -lcurl -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the HTTP fuzz target did not build")
endif()

# libFuzzer writes what it finds into the first corpus folder: work on a copy of the seeds.
set(corpus ${BINARY_DIR}/http_fuzz_corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus})
file(GLOB seeds ${SOURCE_DIR}/tests/data/fuzz/http/*)
file(COPY ${seeds} DESTINATION ${corpus})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/ -max_len=4096 ${corpus}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the HTTP fuzz target found a fault")
endif()
