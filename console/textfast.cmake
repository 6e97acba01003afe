# Text streams' inner loops: a portable form, and on x86-64 a 16-byte (SSE2)
# and a 32-byte (AVX2) form, chosen when the program starts.
target_sources(console PRIVATE ${CMAKE_CURRENT_LIST_DIR}/textfast.cpp)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  target_sources(console PRIVATE ${CMAKE_CURRENT_LIST_DIR}/textfast_sse2.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/textfast_avx2.cpp)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/textfast_avx2.cpp
                              PROPERTIES COMPILE_OPTIONS -mavx2)
endif()
