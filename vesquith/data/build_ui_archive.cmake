# Lays out a UI archive's folder and packs it with kivlodex: the files of the UI data folder,
# the UI art as 32-bit DDS textures (drawn by kivuiart, converted by kivtex) and the five fonts
# (kivfont from DejaVu, with Noto CJK for the characters DejaVu lacks). Run with -P and:
#   KIVUIART KIVTEX KIVFONT KIVLODEX  the tools
#   DATA     the UI data folder (vesquith/data/ui)
#   STAGE    the folder laid out (remade on each run)
#   OUT      the archive file
#   SOURCE, SYMBOL  optional: the archive also as a C++ array of that name
#   COVERS   optional: the test covers are added under "covers/"
#   FONTS    the folder of the outline fonts (/usr/share/fonts)
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/textures ${STAGE}/fonts)
file(COPY ${DATA}/ DESTINATION ${STAGE})

# Pictures to textures: the loader pads 32-bit DDS images to multiples of 8 itself.
function(textures set folder)
    set(pictures ${STAGE}.${set})
    file(REMOVE_RECURSE ${pictures})
    run(${KIVUIART} ${set} ${pictures})
    file(MAKE_DIRECTORY ${STAGE}/${folder})
    file(GLOB pngs ${pictures}/*.png)
    foreach(png ${pngs})
        get_filename_component(name ${png} NAME_WE)
        run(${KIVTEX} ${png} -o ${STAGE}/${folder}/${name}.dds --format dds-argb32)
    endforeach()
endfunction()
textures(art textures)
if(COVERS)
    textures(covers covers)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ui_fonts.cmake)
foreach(font ${ui_fonts})
    string(REPLACE "|" ";" fields "${font}")
    list(GET fields 0 name)
    list(GET fields 1 outline)
    list(GET fields 2 size)
    list(GET fields 3 line)
    list(GET fields 4 sheet)
    list(GET fields 5 chars)
    list(GET fields 6 kind)
    list(GET fields 7 fallback)
    set(extra)
    if(kind STREQUAL "buttons")
        set(extra --pad-buttons)
    endif()
    if(NOT fallback STREQUAL "-")
        list(APPEND extra --fallback ${FONTS}/${fallback})
    endif()
    run(${KIVFONT} ${FONTS}/${outline} -o ${STAGE}/fonts/${name}.fnt --size ${size}
        --line-height ${line} --exponent 0 --sheet ${sheet} --chars ${chars} ${extra})
endforeach()

# Packed once, for the file and the source alike.
if(SOURCE)
    run(${KIVLODEX} ${STAGE} -o ${SOURCE} --source ${SYMBOL} --archive ${OUT})
else()
    run(${KIVLODEX} ${STAGE} -o ${OUT})
endif()
