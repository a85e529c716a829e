# Builds the front-end screens' description and input fuzz target with clang's libFuzzer
# (front-end, toolkit, foundation and memory library sources, the application's front-end
# manager, the host's low heap) and runs it over its seed corpus. Arguments: SOURCE_DIR,
# BINARY_DIR, RUNS, CORPUS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the front-end fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith)
file(GLOB sources ${reader}/Viewer/Source/Frontend/*.cpp ${reader}/UiSystem/source/*.cpp
     ${reader}/TAMSK/Source/Fp/*.cpp ${reader}/TAMSK/Source/Fp/FpXml/*.cpp ${reader}/memory/*.cpp)
# The cover rows hold engine textures; the descriptions never reach them. The bookmark
# selector's cover queries are built over texture stand-ins (its renderers' view calls them).
list(FILTER sources EXCLUDE REGEX "CoverDataSources\\.cpp$")
list(APPEND sources ${SOURCE_DIR}/platform/src/clib/low_heap.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_ui_stand_ins.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_texture_stand_ins.cpp)
set(includes -I${reader} -I${reader}/TAMSK/Source -I${reader}/ViewerEngine -I${reader}/Viewer/Source
    -I${SOURCE_DIR}/platform/include)
# The application's front-end manager the screens ask.
include(${CMAKE_CURRENT_LIST_DIR}/vesquith_frontend_manager_part.cmake)
vesquith_frontend_manager_part(${BINARY_DIR}/vesquith_frontend_fuzz_app app_objects)
set(out ${BINARY_DIR}/vesquith_frontend_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${includes}
            ${SOURCE_DIR}/tests/fuzz/vesquith_frontend_fuzz.cpp ${sources} ${app_objects} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the front-end fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_frontend_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(COPY ${CORPUS}/ DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_frontend_
                        -max_len=8192 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the front-end fuzz target found a fault")
endif()
