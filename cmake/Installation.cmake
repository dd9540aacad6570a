# What lanwake installs as a desktop program, under any prefix (cmake --install). The
# Debian package (debian/) installs exactly this.
include(GNUInstallDirs)

# Folders made by the install are 0755 whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lanwake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES app/lanwake.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES app/lanwake.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ui/icons/lanwake.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Named by its component ID, as AppStream wants.
install(FILES app/io.github.lanwake.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
