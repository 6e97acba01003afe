# The Debian package: cmake --build --preset release --target package makes
# osdemo_VERSION_ARCH.deb from the installed tree with the prefix /usr.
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
include(CPack)
