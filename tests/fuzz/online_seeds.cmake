# The online fuzz target's seeds: the network files in NETWORK as one input, the files apart at
# the target's separator line, with the banner's picture ("fixtures") and without it
# ("no_picture"), written into OUT.
file(MAKE_DIRECTORY ${OUT})
set(separator ${OUT}/separator.txt)
file(WRITE ${separator} "\n--file--\n")
set(parts)
foreach(name countries.xml banners.xml whatsnew.xml topsellers.xml banner_home_a.png)
    list(APPEND parts ${NETWORK}/${name} ${separator})
endforeach()
list(REMOVE_AT parts -1)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${OUT}/fixtures
                RESULT_VARIABLE written)
list(REMOVE_AT parts -1 -2)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${OUT}/no_picture
                RESULT_VARIABLE written_too)
if(NOT written EQUAL 0 OR NOT written_too EQUAL 0)
    message(FATAL_ERROR "the online fuzz seeds could not be written from ${NETWORK}")
endif()
file(REMOVE ${separator})
