# Builds the archive manager's fuzz target with clang's libFuzzer (the archive code instrumented,
# the engine's libraries of the build linked as they are) and runs it for a bounded number of
# inputs over the archives kivlodex wrote into the run root.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, CORPUS, LIBS ("|"-separated library files), SANITIZED.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the archive manager fuzz target is skipped")
    return()
endif()
if(SANITIZED)
    # The libraries carry the other compiler's sanitizer runtime: the ordinary build fuzzes.
    message("a sanitizer build: the archive manager fuzz target runs in the ordinary build")
    return()
endif()
set(engine ${SOURCE_DIR}/vesquith/ViewerEngine)
file(GLOB archive ${engine}/Archive/*.cpp)
# The sound bank request lives with the sound manager's library.
list(FILTER archive EXCLUDE REGEX "/ArchiveSoundBank[.]cpp$")
set(out ${BINARY_DIR}/vesquith_archive_manager_fuzz)
kiv_fuzz_build_with_libs(${out} "archive manager" LIBS "${LIBS}"
    INCLUDES ${SOURCE_DIR}/vesquith/ViewerEngine ${SOURCE_DIR}/vesquith/TAMSK/Source
             ${SOURCE_DIR}/vesquith ${SOURCE_DIR}/platform/include
    SOURCES ${SOURCE_DIR}/tests/fuzz/vesquith_archive_manager_fuzz.cpp ${archive})
set(corpus ${BINARY_DIR}/vesquith_archive_manager_fuzz_corpus)
kiv_fuzz_fresh_corpus(${corpus} ${CORPUS}/*.lodex)
kiv_fuzz_run(${out} ${corpus} 400000 "archive manager")
