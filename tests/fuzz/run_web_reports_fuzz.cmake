# Builds the page report fuzz target with clang's libFuzzer (the web engine component's report
# readers and the map page's value reading, over the engine's script values) and runs it for a
# bounded number of inputs over the small posted values in tests/data/fuzz/web_reports.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(WPE QUIET wpe-webkit-1.1)
endif()
if(NOT CLANGXX OR NOT WPE_FOUND)
    message("clang++ or the web engine is not installed: the page report fuzz target is skipped")
    return()
endif()
set(out ${BINARY_DIR}/web_reports_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${WPE_CFLAGS} -I${SOURCE_DIR}/platform/src
            -I${SOURCE_DIR}/quv/src ${SOURCE_DIR}/tests/fuzz/web_reports_fuzz.cpp
            ${SOURCE_DIR}/platform/src/web/wpe_page_reports.cpp
            ${SOURCE_DIR}/quv/src/mapcore/javascript_ni/MapPageReport.cpp ${WPE_LDFLAGS}
            -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the page report fuzz target did not build")
endif()
set(corpus ${BINARY_DIR}/web_reports_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/web_reports/*)
kiv_fuzz_run(${out} ${corpus} 4096 "page report")
