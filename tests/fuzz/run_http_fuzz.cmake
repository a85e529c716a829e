# Builds the HTTP text fuzz target (response heads and URLs, the host's and the framework's
# readers) with clang's libFuzzer and runs it for a bounded number of inputs over the small
# hand-written seeds in tests/data/fuzz/http. Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the HTTP fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/http_fuzz)
set(platform ${SOURCE_DIR}/platform/src)
set(quv ${SOURCE_DIR}/quv/src)
kiv_fuzz_build_utf8_scan_avx2(${CLANGXX} ${out}_utf8_scan_avx2.o)
file(GLOB host_http ${platform}/http/*.cpp)
# The response readers' classes come with the framework's HTTP file readers, which nothing
# here calls: unused sections are dropped, and without type checks of virtual calls their type
# information is not needed.
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr
            -fno-sanitize-recover=all
            -ffunction-sections -Wl,--gc-sections -I${quv} -I${SOURCE_DIR}/platform/include
            -I${platform} ${SOURCE_DIR}/tests/fuzz/http_fuzz.cpp
            ${SOURCE_DIR}/tests/fuzz/http_fuzz_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/fuzz_stand_ins.cpp
            ${SOURCE_DIR}/tests/fuzz/fuzz_no_local_files.cpp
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

set(corpus ${BINARY_DIR}/http_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/http/*)
kiv_fuzz_run(${out} ${corpus} 4096 HTTP)
