# Helpers that keep each subsystem's target list short: sources are gathered from folders.

# kiv_library(NAME [DIRS dir...] [FILES file...] [INCLUDES dir...] [DEPS target...]
#             [PRIVATE_DEPS target...])
# A static library of every .cpp/.c below the given folders (relative to the caller) and of the
# given files (where a library is part of a folder); INCLUDES are the include roots it offers
# its users.
function(kiv_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;FILES;INCLUDES;DEPS;PRIVATE_DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
        list(APPEND sources ${found})
    endforeach()
    list(APPEND sources ${ARG_FILES})
    if(NOT sources)
        # A subsystem whose folders hold no source yet is a header-only interface.
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
        target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
endfunction()

# kiv_test(NAME DIR dir [LIBS target...] [PROCESSORS n] [CASE_PROPERTIES regex properties...])
# One GoogleTest executable of every .cpp in the folder; each test case is a CTest test.
# PROCESSORS: the cores each case keeps busy (a whole program run with threads of its own), so
# that ctest --parallel N runs no more beside it than the machine has. CASE_PROPERTIES: pairs of
# a regex and the test properties ("NAME value ...") of the cases whose names match it.
function(kiv_test name)
    cmake_parse_arguments(ARG "" "DIR;PROCESSORS" "LIBS;CASE_PROPERTIES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    # The discovery writes each property value out as separate words, so a list value such as
    # the environment loses all but its first entry there; a file of our own, read after the
    # discovered tests, sets it whole, and the properties that follow the cases' names.
    set(properties "ENVIRONMENT [==[${KIV_TEST_ENVIRONMENT}]==]")
    if(ARG_PROCESSORS)
        string(APPEND properties " PROCESSORS ${ARG_PROCESSORS}")
    endif()
    set(per_case "")
    while(ARG_CASE_PROPERTIES)
        list(POP_FRONT ARG_CASE_PROPERTIES pattern matching)
        string(APPEND per_case "        if(test MATCHES [==[${pattern}]==])\n"
                               "            set_tests_properties(\${test} PROPERTIES ${matching})\n"
                               "        endif()\n")
    endwhile()
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment_file}
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES ${properties})\n"
        "    foreach(test IN LISTS ${name}_TESTS)\n"
        "${per_case}"
        "    endforeach()\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# kiv_bench(NAME SOURCES file... [LIBS target...])
function(kiv_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
