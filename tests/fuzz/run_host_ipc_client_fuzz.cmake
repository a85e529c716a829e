# Builds the client frame fuzz target (the client library instrumented, the platform library of
# the build linked as it is, for its kernel) with clang's libFuzzer and runs it for a bounded
# number of inputs over the small seeds in tests/data/fuzz/host_ipc_client.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, LIBS ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the client frame fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The library carries the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the client frame fuzz target runs in the ordinary build")
    return()
endif()
set(platform ${SOURCE_DIR}/platform/src)
file(GLOB client ${SOURCE_DIR}/lowlayer/src/ipmi/*.cpp ${SOURCE_DIR}/lowlayer/src/ipmi/zorb/*.cpp)
set(out ${BINARY_DIR}/host_ipc_client_fuzz)
kiv_fuzz_build_with_libs(${out} "client frame" LIBS "${LIBS}"
    INCLUDES ${SOURCE_DIR}/platform/include ${SOURCE_DIR}/lowlayer/src
    SOURCES ${SOURCE_DIR}/tests/fuzz/host_ipc_client_fuzz.cpp ${client})
set(corpus ${BINARY_DIR}/host_ipc_client_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/host_ipc_client/*)
kiv_fuzz_run(${out} ${corpus} 16384 "client frame")
