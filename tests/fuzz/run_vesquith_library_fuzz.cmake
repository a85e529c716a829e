# Builds one of the reader library's fuzz targets (database: stored database images; metadata:
# "metadata.xml" documents) with clang's libFuzzer over the database, metadata, locale and
# foundation sources with the engine stand-ins, and runs it over its seeds.
# Arguments: SOURCE_DIR, BINARY_DIR, NAME, RUNS, SEEDS (a folder of seed files).
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the ${NAME} fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith)
file(GLOB sources ${reader}/TAMSK/Source/Fp/*.cpp ${reader}/TAMSK/Source/Fp/FpXml/*.cpp)
foreach(part Locale LocaleManager LanguageHandler Option OptionsRegistry MetadataInfo DatabaseRecord DatabaseRegistry DatabaseHandler
        DatabaseStore DatabaseStoreSdu QOMAMetadataInfoParserV2)
    list(APPEND sources ${reader}/Viewer/Source/App/${part}.cpp)
endforeach()
list(APPEND sources ${reader}/ViewerEngine/Os/DateTime.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_app_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/vesquith_ui_stand_ins.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_database_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/database_fuzz_memory.cpp
     ${SOURCE_DIR}/tests/fuzz/database_fuzz_files.cpp)
set(out ${BINARY_DIR}/vesquith_${NAME}_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -fno-sanitize=vptr -I${reader} -I${reader}/TAMSK/Source -I${reader}/ViewerEngine
            -I${reader}/Viewer/Source -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/tests/fuzz
            ${SOURCE_DIR}/tests/fuzz/vesquith_${NAME}_fuzz.cpp ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the ${NAME} fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_${NAME}_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_${NAME}_
                        -max_len=8000 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the ${NAME} fuzz target found a fault")
endif()
