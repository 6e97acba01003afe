# The Debian packages: cmake --build --preset release --target package makes
# osdemo_VERSION_ARCH.deb (the programs, the front door and their documentation)
# and osdemo-dev_VERSION_ARCH.deb (the console layer's static libraries,
# headers and pkg-config files) from the installed tree with the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME osdemo)
set(CPACK_PACKAGE_VENDOR "the osdemo authors")
set(CPACK_PACKAGE_CONTACT "the osdemo authors <osdemo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive teaching programs for an operating-systems course")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sixteen small programs that show operating-system mechanisms on numbers and
names the student types in: CPU schedulers, page-replacement simulators, a
safe-state checker, file utilities and three directory diagrams drawn on a
640x480 16-colour screen, in a window or into PNG files. Answer files can be
piped in, so runs can be compared byte for byte.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# osdemo grade runs every case in a bubblewrap sandbox unless told not to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bubblewrap)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL osdemo dev)
set(CPACK_DEBIAN_OSDEMO_PACKAGE_NAME osdemo)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME osdemo-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "The console layer that osdemo's programs are written against, for a class's
own programs: the static libraries, headers and pkg-config files
(osdemo-console, osdemo-graphics), so that such programs print, read answers
and draw exactly as osdemo's do.")
# What osdemo-graphics.pc requires: the window library only where the build found it.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libpng-dev")
find_package(SDL2 QUIET)
if(SDL2_FOUND)
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", libsdl2-dev")
endif()
include(CPack)
