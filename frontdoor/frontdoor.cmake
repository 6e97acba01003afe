# The installed front door: frontdoor/common.bash and summaries.bash, shared
# with ./osdemo, inside a script that runs the programs from libexec/osdemo
# instead of building them.
set(OSDEMO_FRONTDOOR_COMMON)
foreach(part common.bash summaries.bash)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${part})
  file(READ ${CMAKE_CURRENT_LIST_DIR}/${part} text)
  string(APPEND OSDEMO_FRONTDOOR_COMMON "${text}\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/installed.bash.in ${CMAKE_BINARY_DIR}/frontdoor/osdemo
               @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/frontdoor/osdemo DESTINATION ${CMAKE_INSTALL_BINDIR})
