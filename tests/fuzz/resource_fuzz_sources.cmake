# The resource code's sources for a fuzz target, with what it uses of the framework
# (identifiers, memory files and their locks); the heap and its buffers and the platform's lock
# calls are replaced by plain stand-ins, as the targets run on one thread. Each target brings
# its own local files. Sets `var` to the sources and objects; needs SOURCE_DIR, BINARY_DIR, CXX.
function(kiv_fuzz_resource_sources var)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/quv/src/resource/*.cpp)
    list(REMOVE_ITEM sources ${SOURCE_DIR}/quv/src/resource/io/heap_seam.cpp)
    list(APPEND sources ${SOURCE_DIR}/quv/src/toplevel/idparam.cpp
                        ${SOURCE_DIR}/quv/src/misc/file/mem_file.cpp
                        ${SOURCE_DIR}/quv/src/thread/mutex.cpp
                        ${SOURCE_DIR}/tests/fuzz/fuzz_stand_ins.cpp)
    # SHA-1 picks its block routine by CPU features that this clang cannot test for: it is
    # compiled, uninstrumented, with the project's own compiler.
    set(sha1 ${BINARY_DIR}/sha1.o)
    execute_process(COMMAND ${CXX} -std=c++20 -O2 -c -I${SOURCE_DIR}/quv/src
                            ${SOURCE_DIR}/quv/src/misc/hash/sha1.cpp -o ${sha1}
                    RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "SHA-1 did not build for a resource fuzz target")
    endif()
    set(${var} ${sources} ${sha1} PARENT_SCOPE)
endfunction()
