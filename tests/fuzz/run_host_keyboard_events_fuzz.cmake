# Builds the keyboard event fuzz target with clang's libFuzzer (the client library's method
# calls and keyboard client instrumented, the platform library of the build linked as it is,
# with its keyboard service) and runs it for a bounded number of inputs over the small record
# sets in tests/data/fuzz/keyboard_events.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, LIBS ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the keyboard event fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The library carries the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the keyboard event fuzz target runs in the ordinary build")
    return()
endif()
file(GLOB client ${SOURCE_DIR}/lowlayer/src/ipmi/*.cpp ${SOURCE_DIR}/lowlayer/src/ipmi/zorb/*.cpp)
set(out ${BINARY_DIR}/host_keyboard_events_fuzz)
kiv_fuzz_build_with_libs(${out} "keyboard event" LIBS "${LIBS}"
    INCLUDES ${SOURCE_DIR}/platform/include ${SOURCE_DIR}/lowlayer/src
    SOURCES ${SOURCE_DIR}/tests/fuzz/host_keyboard_events_fuzz.cpp ${client})
set(corpus ${BINARY_DIR}/host_keyboard_events_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${SOURCE_DIR}/tests/data/fuzz/keyboard_events/*)
kiv_fuzz_run(${out} ${corpus} 4096 "keyboard event")
