# The installed front door: frontdoor/common.bash, shared with ./osdemo, inside
# a script that runs the programs from libexec/osdemo instead of building them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/common.bash)
file(READ ${CMAKE_CURRENT_LIST_DIR}/common.bash OSDEMO_FRONTDOOR_COMMON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installed.bash.in ${CMAKE_BINARY_DIR}/frontdoor/osdemo
               @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/frontdoor/osdemo DESTINATION ${CMAKE_INSTALL_BINDIR})
