# Builds the older-list conversion's fuzz target with clang's libFuzzer over the rebuild task,
# the list blocks, the database, the real streams and file manager on served block files, and
# runs it over its seeds.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, SEEDS (seed files separated by ";").
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the older-list fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith)
file(GLOB sources ${reader}/TAMSK/Source/Fp/*.cpp ${reader}/TAMSK/Source/Fp/FpXml/*.cpp)
foreach(part Locale LocaleManager LanguageHandler Option OptionsRegistry MetadataInfo DatabaseRecord
        DatabaseRegistry DatabaseStore DatabaseHandler TaskDbUpdate SimplelistBlock CorruptedList
        MediaFileHelpers)
    list(APPEND sources ${reader}/Viewer/Source/App/${part}.cpp)
endforeach()
foreach(part Fs/Streamer Fs/FileManager Fs/FileServerStack Fs/DirParser Os/DateTime
        Task/TaskAllocator)
    list(APPEND sources ${reader}/ViewerEngine/${part}.cpp)
endforeach()
foreach(part vesquith_list_stand_ins database_fuzz_memory database_fuzz_files vesquith_app_stand_ins
        vesquith_ui_stand_ins)
    list(APPEND sources ${SOURCE_DIR}/tests/fuzz/${part}.cpp)
endforeach()
set(out ${BINARY_DIR}/vesquith_simple_list_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -fno-sanitize=vptr -I${reader} -I${reader}/TAMSK/Source -I${reader}/ViewerEngine
            -I${reader}/Viewer/Source -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/tests/fuzz
            ${SOURCE_DIR}/tests/fuzz/vesquith_simple_list_fuzz.cpp ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the older-list fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_simple_list_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(index 0)
foreach(seed IN LISTS SEEDS)
    file(GLOB files ${seed})
    foreach(file IN LISTS files)
        math(EXPR index "${index} + 1")
        configure_file(${file} ${work}/seed_${index} COPYONLY)
    endforeach()
endforeach()
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_simple_list_
                        -max_len=40000 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the older-list fuzz target found a fault")
endif()
