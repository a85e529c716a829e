# Builds the book metadata reader's fuzz target with clang's libFuzzer over the reader, the
# metadata record, locales, the box walker and the memory streams (real, not stood in), and runs
# it over its seeds.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS, SEEDS (seed files separated by ";").
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the book metadata fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith)
file(GLOB sources ${reader}/TAMSK/Source/Fp/*.cpp ${reader}/TAMSK/Source/Fp/FpXml/*.cpp
     ${reader}/ViewerEngine/Mp4/*.cpp)
foreach(part Locale LocaleManager LanguageHandler Option OptionsRegistry MetadataInfo MnbMetadataParser)
    list(APPEND sources ${reader}/Viewer/Source/App/${part}.cpp)
endforeach()
list(APPEND sources ${reader}/ViewerEngine/Fs/Streamer.cpp ${reader}/ViewerEngine/Os/Utils.cpp
     ${reader}/ViewerEngine/Os/DateTime.cpp ${SOURCE_DIR}/tests/fuzz/vesquith_mnb_stand_ins.cpp
     ${SOURCE_DIR}/tests/fuzz/missing_files_stand_ins.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_app_stand_ins.cpp ${SOURCE_DIR}/tests/fuzz/vesquith_ui_stand_ins.cpp)
set(out ${BINARY_DIR}/vesquith_mnb_metadata_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all -fno-sanitize=vptr -I${reader} -I${reader}/TAMSK/Source -I${reader}/ViewerEngine
            -I${reader}/Viewer/Source -I${SOURCE_DIR}/platform/include -I${SOURCE_DIR}/tests/fuzz
            ${SOURCE_DIR}/tests/fuzz/vesquith_mnb_metadata_fuzz.cpp ${sources} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the book metadata fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_mnb_metadata_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
foreach(seed IN LISTS SEEDS)
    file(GLOB files ${seed})
    if(files)
        file(COPY ${files} DESTINATION ${work})
    endif()
endforeach()
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_mnb_metadata_
                        -max_len=20000 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the book metadata fuzz target found a fault")
endif()
