# Checks what building a run target would build: the program itself, and no test, fuzz target
# or benchmark (those are ./scripts/test's). Arguments: NINJA, BUILD_DIR, PROGRAM.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands run_${PROGRAM}
    OUTPUT_VARIABLE commands RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ninja cannot list the commands of run_${PROGRAM}")
endif()
if(NOT commands MATCHES "-o bin/${PROGRAM}[ \n]")
    message(FATAL_ERROR "run_${PROGRAM} does not build bin/${PROGRAM}")
endif()
string(REGEX MATCHALL "CMakeFiles/[A-Za-z0-9_]+\\.dir/" built "${commands}")
list(REMOVE_DUPLICATES built)
foreach(target_dir IN LISTS built)
    if(target_dir MATCHES "/(test_[^/]*|bench_[^/]*|[^/]*_fuzz)\\.dir/")
        message(FATAL_ERROR "run_${PROGRAM} builds ${target_dir}")
    endif()
endforeach()
list(LENGTH built count)
message(STATUS "run_${PROGRAM} builds ${count} targets, none of them tests")
