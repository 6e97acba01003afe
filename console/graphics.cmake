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
