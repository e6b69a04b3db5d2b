# The desktop package: `cmake --install` lays out bin/riddlestage and
# share/riddlestage/content (where the installed game finds its content by itself),
# a .desktop entry and an icon; CPack makes a .deb of it (scripts/package), its library
# dependencies read off the binary by dpkg-shlibdeps.
include(GNUInstallDirs)
install(TARGETS riddlestage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/riddlestage/content)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/riddlestage.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/riddlestage.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME riddlestage)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "riddlestage developers <riddlestage@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual portrait puzzle game of short animated riddles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Labels need a font; the game looks for DejaVu Sans first. The sound library is loaded
# by name when sound starts (engine/audio/MixerLibrary), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0 (>= 2.6)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

# Installs the package into an empty folder, checks that apt can meet its dependencies
# on this Debian, and plays a second of the installed game with no --content.
if(RS_BUILD_TESTS)
  add_test(NAME package.deb
    COMMAND ${CMAKE_SOURCE_DIR}/tests/package/install-test.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package-test)
  set_tests_properties(package.deb PROPERTIES LABELS package RUN_SERIAL TRUE)
endif()
