# Text streams: the file utilities' files in the old PC's text mode.
target_sources(console PRIVATE ${CMAKE_CURRENT_LIST_DIR}/textfile.cpp)
