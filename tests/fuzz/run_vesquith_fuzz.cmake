# Builds one of the reader's fuzz targets with clang's libFuzzer and runs it for a bounded
# number of inputs over a corpus the build wrote.
# Arguments: SOURCE_DIR, BINARY_DIR, NAME (xml, elf, text, datetime or savedata), RUNS, CORPUS (folder of seeds).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the ${NAME} fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith/TAMSK/Source)
if(NAME STREQUAL "xml")
    file(GLOB sources ${reader}/Fp/FpXml/*.cpp)
elseif(NAME STREQUAL "text")
    set(sources ${reader}/Fp/String.cpp)
elseif(NAME STREQUAL "elf")
    set(sources ${reader}/debug/DebugElfLoader.cpp ${reader}/debug/DebugFile.cpp
                ${reader}/debug/DebugTables.cpp ${reader}/debug/DebugNewDelete.cpp
                ${reader}/debug/DebugDemangle.cpp ${SOURCE_DIR}/tests/fuzz/vesquith_memory_file.cpp)
elseif(NAME STREQUAL "datetime")
    set(sources ${SOURCE_DIR}/vesquith/ViewerEngine/Os/DateTime.cpp)
elseif(NAME STREQUAL "savedata")
    set(sources ${SOURCE_DIR}/vesquith/ViewerEngine/SaveData/SaveDataNames.cpp
                ${SOURCE_DIR}/platform/src/apputil/save_names.cpp)
else()
    message(FATAL_ERROR "unknown fuzz target ${NAME}")
endif()
set(out ${BINARY_DIR}/vesquith_${NAME}_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -I${reader} -I${SOURCE_DIR}/vesquith/ViewerEngine -I${SOURCE_DIR}/platform/include
            -I${SOURCE_DIR}/tests/fuzz -I${SOURCE_DIR}/tests/common -I${SOURCE_DIR}/platform/src ${SOURCE_DIR}/tests/fuzz/vesquith_${NAME}_fuzz.cpp
            ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the ${NAME} fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_${NAME}_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_${NAME}_
                        -max_len=8192 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the ${NAME} fuzz target found a fault")
endif()
