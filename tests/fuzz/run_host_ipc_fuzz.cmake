# Builds the service host's frame fuzz target (the frame reader and the keyboard model
# instrumented, the platform library of the build linked as it is) with clang's libFuzzer and
# runs it for a bounded number of inputs over the small seeds in tests/data/fuzz/host_ipc.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, LIBS ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the service frame fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The library carries the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the service frame fuzz target runs in the ordinary build")
    return()
endif()
set(platform ${SOURCE_DIR}/platform/src)
set(out ${BINARY_DIR}/host_ipc_fuzz)
kiv_fuzz_build_with_libs(${out} "service frame" LIBS "${LIBS}"
    INCLUDES ${SOURCE_DIR}/platform/include ${platform}
    SOURCES ${SOURCE_DIR}/tests/fuzz/host_ipc_fuzz.cpp ${platform}/ime/ipc_frames.cpp
            ${platform}/ime/keyboard_service.cpp)
set(corpus ${BINARY_DIR}/host_ipc_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/host_ipc/*)
kiv_fuzz_run(${out} ${corpus} 16384 "service frame")
