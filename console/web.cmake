# The web build (emscripten; web/build): the browser page's terminal takes the
# place of the real one, the page's canvas that of the PNG and window screens,
# and every program becomes a module the page starts afresh for each run.
if(EMSCRIPTEN)
  get_target_property(console_sources console SOURCES)
  list(TRANSFORM console_sources REPLACE "^terminal\\.cpp$" "terminal_web.cpp")
  set_property(TARGET console PROPERTY SOURCES ${console_sources})

  add_library(graphics STATIC graphics.cpp graphics_canvas.cpp graphics_font.cpp graphics_web.cpp)
  target_link_libraries(graphics PUBLIC osdemo::console)
  add_library(osdemo::graphics ALIAS graphics)

  set(web_start ${PROJECT_SOURCE_DIR}/web/start.js)
  target_link_options(console INTERFACE
    -sMODULARIZE=1 -sEXPORT_NAME=osdemoProgram -sSINGLE_FILE=1 -sENVIRONMENT=web
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=16384 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0
    -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS
    --post-js ${web_start})
  set_property(TARGET console APPEND PROPERTY INTERFACE_LINK_DEPENDS ${web_start})
endif()
