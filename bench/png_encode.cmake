# png_encode: the median time to encode a diagram's screen as a PNG.
add_executable(png_encode ${CMAKE_CURRENT_LIST_DIR}/png_encode.cpp)
target_link_libraries(png_encode PRIVATE osdemo::graphics)
