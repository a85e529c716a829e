# The fuzz targets, built by clang with libFuzzer (KIV_FUZZ_ONLY): each is its harness with the
# stand-ins it needs, over the project's own libraries compiled once in this build. A static
# library gives a target only the objects its harness reaches, and the stand-ins, linked first,
# take the place of what they replace.
add_custom_target(kiv_fuzz_targets)

set(fuzz ${CMAKE_CURRENT_SOURCE_DIR})
set(platform_src ${PROJECT_SOURCE_DIR}/platform/src)
set(reader ${PROJECT_SOURCE_DIR}/vesquith)
set(reader_includes ${reader} ${reader}/TAMSK/Source ${reader}/ViewerEngine ${reader}/Viewer/Source
    ${fuzz} ${PROJECT_SOURCE_DIR}/tests/common ${PROJECT_SOURCE_DIR}/platform/include)

# kiv_fuzz_target(NAME [STAND_INS file...] [LIBS target...] [INCLUDES dir...] [OPTIONS flag...]
#                 [LINK argument...])
# NAME.cpp of this folder with the named stand-ins of this folder; OPTIONS apply to those two.
function(kiv_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "STAND_INS;LIBS;INCLUDES;OPTIONS;LINK" ${ARGN})
    list(TRANSFORM ARG_STAND_INS PREPEND ${fuzz}/)
    list(TRANSFORM ARG_STAND_INS APPEND .cpp)
    add_executable(${name} ${fuzz}/${name}.cpp ${ARG_STAND_INS})
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
    target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${ARG_LINK})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(kiv_fuzz_targets ${name})
endfunction()

# --- The host layer ---------------------------------------------------------------------------
foreach(name host_decoder_fuzz host_binary_fuzz host_settings_fuzz host_utf_fuzz host_paths_fuzz
             host_param_file_fuzz host_ipc_fuzz)
    kiv_fuzz_target(${name} LIBS platform INCLUDES ${platform_src})
endforeach()
foreach(name host_keyboard_events_fuzz host_ipc_client_fuzz)
    kiv_fuzz_target(${name} LIBS quv_services INCLUDES ${platform_src})
endforeach()
# The page reports need the browser engine's headers.
pkg_check_modules(KIV_FUZZ_WPE IMPORTED_TARGET wpe-webkit-1.1)
if(KIV_FUZZ_WPE_FOUND)
    kiv_fuzz_target(web_reports_fuzz LIBS platform quv_views PkgConfig::KIV_FUZZ_WPE
        INCLUDES ${platform_src})
endif()

# --- The framework ----------------------------------------------------------------------------
kiv_fuzz_target(resource_fuzz STAND_INS fuzz_stand_ins fuzz_no_local_files
    LIBS quv_resources quv_services quv_foundation)
kiv_fuzz_target(resource_debug_names_fuzz STAND_INS fuzz_stand_ins
    LIBS quv_resources quv_services quv_foundation)
# Only what the readers reach is linked: the rest of the HTTP files' functions are dropped.
kiv_fuzz_target(http_fuzz STAND_INS http_fuzz_stand_ins fuzz_stand_ins fuzz_no_local_files
    LIBS quv_services platform INCLUDES ${platform_src}
    OPTIONS -ffunction-sections LINK -Wl,--gc-sections)
kiv_fuzz_target(image_fuzz STAND_INS fuzz_image_stand_ins fuzz_gxt_stand_ins LIBS quv_image)
kiv_fuzz_target(framework_texture_fuzz STAND_INS fuzz_image_stand_ins LIBS quv_image platform
    INCLUDES ${platform_src})
kiv_fuzz_target(debug_gui_layout_fuzz STAND_INS debug_gui_stand_ins LIBS quv_debug_gui)
kiv_fuzz_target(font_fuzz STAND_INS font_fuzz_stand_ins emoji_fuzz_stand_ins LIBS quv_graphics)
kiv_fuzz_target(rich_text_fuzz LIBS quv_views INCLUDES ${PROJECT_SOURCE_DIR}/tests/common)
kiv_fuzz_target(framework_pages_fuzz LIBS quv_appmodel
    INCLUDES ${PROJECT_SOURCE_DIR}/quv ${PROJECT_SOURCE_DIR}/lowlayer/src)

# --- The reader -------------------------------------------------------------------------------
kiv_fuzz_target(vesquith_xml_fuzz LIBS vesquith_fp INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_text_fuzz LIBS vesquith_fp INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_elf_fuzz STAND_INS vesquith_memory_file LIBS vesquith_debug
    INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_datetime_fuzz LIBS vesquith_engine_base INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_savedata_fuzz LIBS vesquith_engine
    INCLUDES ${reader_includes} ${platform_src})
kiv_fuzz_target(vesquith_ui_fuzz STAND_INS vesquith_ui_stand_ins LIBS vesquith_uisystem
    INCLUDES ${reader_includes})
foreach(name vesquith_lodex_fuzz vesquith_mp4_fuzz)
    kiv_fuzz_target(${name} STAND_INS lodex_fuzz_stand_ins missing_files_stand_ins
        LIBS vesquith_engine_archive INCLUDES ${reader_includes})
endforeach()
kiv_fuzz_target(vesquith_audio_fuzz LIBS vesquith_engine_audio INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_font_layout_fuzz LIBS vesquith_engine_fonts INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_texture_fuzz STAND_INS lodex_fuzz_stand_ins missing_files_stand_ins
    LIBS vesquith_engine_textures INCLUDES ${reader_includes} ${platform_src})
kiv_fuzz_target(vesquith_dir_listing_fuzz LIBS vesquith_app
    INCLUDES ${reader_includes} ${platform_src})
foreach(name vesquith_comic_fuzz vesquith_launch_fuzz vesquith_comic_view_fuzz)
    kiv_fuzz_target(${name} LIBS vesquith_comic INCLUDES ${reader_includes})
endforeach()
kiv_fuzz_target(vesquith_decoder_fuzz LIBS vesquith_engine INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_archive_manager_fuzz LIBS vesquith_engine INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_online_fuzz LIBS vesquith_app INCLUDES ${reader_includes})
# The renderers and the front-end screens over the front-end manager and the UI toolkit, with the
# textures, the library and the rest of the application standing in.
kiv_fuzz_target(vesquith_renderer_fuzz
    STAND_INS vesquith_ui_stand_ins vesquith_renderer_stand_ins vesquith_texture_stand_ins
              vesquith_app_stand_ins vesquith_library_stand_ins
    LIBS vesquith_viewer INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_frontend_fuzz
    STAND_INS vesquith_ui_stand_ins vesquith_texture_stand_ins vesquith_app_stand_ins
              vesquith_library_stand_ins
    LIBS vesquith_frontend INCLUDES ${reader_includes})
# The application's readers: texts, save images, bookmarks and page scripts.
foreach(kind text save bookmark script)
    kiv_fuzz_target(vesquith_app_${kind}_fuzz STAND_INS vesquith_app_stand_ins vesquith_ui_stand_ins
        LIBS vesquith_app INCLUDES ${reader_includes})
endforeach()
# The library: the database image, "metadata.xml", the books' metadata and the older lists.
foreach(name vesquith_database_fuzz vesquith_metadata_fuzz)
    kiv_fuzz_target(${name}
        STAND_INS vesquith_app_stand_ins vesquith_ui_stand_ins vesquith_database_stand_ins
                  database_fuzz_memory database_fuzz_files
        LIBS vesquith_app INCLUDES ${reader_includes})
endforeach()
kiv_fuzz_target(vesquith_mnb_metadata_fuzz
    STAND_INS vesquith_mnb_stand_ins missing_files_stand_ins vesquith_app_stand_ins
              vesquith_ui_stand_ins
    LIBS vesquith_app INCLUDES ${reader_includes})
kiv_fuzz_target(vesquith_simple_list_fuzz
    STAND_INS vesquith_list_stand_ins database_fuzz_memory database_fuzz_files
              vesquith_app_stand_ins vesquith_ui_stand_ins
    LIBS vesquith_app INCLUDES ${reader_includes})

# --- The tools --------------------------------------------------------------------------------
# What the comic packer reads from a person, "comic.txt" and page pictures: its sources are
# compiled for this target alone, the only one that reads them.
set(kivcomic ${PROJECT_SOURCE_DIR}/tools/kivcomic)
kiv_fuzz_target(kivcomic_pack_fuzz LIBS vesquith_fp platform PNG::PNG JPEG::JPEG
    INCLUDES ${kivcomic} ${PROJECT_SOURCE_DIR}/tools/texcodec ${platform_src} ${reader_includes})
target_sources(kivcomic_pack_fuzz PRIVATE ${kivcomic}/comic_text.cpp ${kivcomic}/comic_checks.cpp
    ${kivcomic}/background_colour.cpp
    ${kivcomic}/comic_writer.cpp ${kivcomic}/page_files.cpp ${kivcomic}/page_png.cpp
    ${kivcomic}/page_jpeg.cpp ${kivcomic}/page_orientation.cpp
    ${PROJECT_SOURCE_DIR}/tools/texcodec/png_read.cpp)
