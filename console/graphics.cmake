# The graphics screen of the diagram programs: its own library, so the text
# programs never link the PNG or window libraries. The web build has its own
# (web.cmake).
if(EMSCRIPTEN)
  return()
endif()
find_package(PNG REQUIRED)
find_package(SDL2 QUIET)

add_library(graphics STATIC graphics.cpp graphics_backend.cpp graphics_canvas.cpp
                            graphics_font.cpp graphics_png.cpp)
target_link_libraries(graphics PUBLIC osdemo::console PRIVATE PNG::PNG)
if(SDL2_FOUND)
  target_sources(graphics PRIVATE graphics_window.cpp)
  target_link_libraries(graphics PRIVATE SDL2::SDL2)
  target_compile_definitions(graphics PRIVATE OSDEMO_WINDOW)
else()
  message(STATUS "SDL2 not found: the diagram programs are built without the window backend")
endif()
add_library(osdemo::graphics ALIAS graphics)

# Installed beside the console library, with osdemo-graphics.pc.
set(pc_graphics_requires "osdemo-console libpng")
if(SDL2_FOUND)
  string(APPEND pc_graphics_requires " sdl2")
endif()
set_target_properties(graphics PROPERTIES OUTPUT_NAME osdemo-graphics)
install(TARGETS graphics ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES drawing.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/osdemo)
configure_file(${CMAKE_CURRENT_LIST_DIR}/osdemo-graphics.pc.in osdemo-graphics.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/osdemo-graphics.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
