# Builds the reader's renderer fuzz target with clang's libFuzzer (renderers, toolkit, foundation
# and memory library sources, the application's front-end manager, stand-ins for the engine and
# the rest of the application, the host's low heap) and runs it over the render fixtures and the
# reader's UI description.
# Arguments: SOURCE_DIR, BINARY_DIR, RUNS.
include(${CMAKE_CURRENT_LIST_DIR}/fuzz_budget.cmake)
find_program(CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
    message("clang++ is not installed: the renderer fuzz target is skipped")
    return()
endif()
set(reader ${SOURCE_DIR}/vesquith)
file(GLOB sources ${reader}/Viewer/Source/Ui/*.cpp ${reader}/UiSystem/source/*.cpp
     ${reader}/TAMSK/Source/Fp/*.cpp ${reader}/TAMSK/Source/Fp/FpXml/*.cpp ${reader}/memory/*.cpp)
list(APPEND sources ${SOURCE_DIR}/platform/src/clib/low_heap.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_ui_stand_ins.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_renderer_stand_ins.cpp
     ${SOURCE_DIR}/tests/fuzz/vesquith_texture_stand_ins.cpp)
set(includes -I${reader} -I${reader}/TAMSK/Source -I${reader}/ViewerEngine -I${reader}/Viewer/Source
    -I${SOURCE_DIR}/platform/include)
# The application's front-end manager the renderers ask, with the screens' breadcrumb stacks it
# holds.
include(${CMAKE_CURRENT_LIST_DIR}/vesquith_frontend_manager_part.cmake)
vesquith_frontend_manager_part(${BINARY_DIR}/vesquith_renderer_fuzz_app app_objects
    ${reader}/Viewer/Source/Frontend/BreadcrumbStack.cpp)
set(out ${BINARY_DIR}/vesquith_renderer_fuzz)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=all ${includes}
            ${SOURCE_DIR}/tests/fuzz/vesquith_renderer_fuzz.cpp ${sources} ${app_objects} -o ${out}
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "the renderer fuzz target did not build")
endif()
set(work ${BINARY_DIR}/vesquith_renderer_fuzz_corpus)
file(REMOVE_RECURSE ${work})
file(GLOB seeds ${SOURCE_DIR}/tests/data/ui/render/*.xml ${SOURCE_DIR}/tests/data/vesquith_fuzz/renderer/*.xml
     ${reader}/data/ui/frontend/frontend.xml)
file(COPY ${seeds} DESTINATION ${work})
execute_process(COMMAND ${out} ${FUZZ_BUDGET} -seed=1 -artifact_prefix=${BINARY_DIR}/vesquith_renderer_
                        -max_len=262144 ${work}
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the renderer fuzz target found a fault")
endif()
