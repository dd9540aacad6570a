# Installation as a desktop program, and its Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS lanwake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES app/lanwake.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ui/icons/lanwake.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES app/lanwake.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants a native package's changelog compressed, byte for byte the same on every build.
set(LANWAKE_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${LANWAKE_CHANGELOG}
    COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${LANWAKE_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(lanwake_changelog ALL DEPENDS ${LANWAKE_CHANGELOG})
install(FILES ${LANWAKE_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanwake)
set(CPACK_PACKAGE_VENDOR "The lanwake developers")
set(CPACK_PACKAGE_CONTACT "The lanwake developers <lanwake@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SVG support as a plugin, which the linked libraries do not show.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wake a computer on the local network")
set(CPACK_PACKAGE_DESCRIPTION "lanwake sends Wake-on-LAN packets from a small window: type the hardware
(MAC) address of the computer to wake and send one packet, or send one
every second until stopped.")
include(CPack)
