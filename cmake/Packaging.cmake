# Installation as a desktop program, and its Debian package (cpack -G DEB).
include(GNUInstallDirs)

# Folders made by the install are 0755 whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lanwake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the compiler's notes in .comment, as Debian's own
# packages do; strip alone keeps them.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lanwake\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES app/lanwake.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ui/icons/lanwake.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Named by its component ID, as AppStream wants.
install(FILES app/io.github.lanwake.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants manual pages and a native package's changelog compressed, byte for byte
# the same on every build.
function(lanwake_install_gzipped source destination)
    get_filename_component(name ${source} NAME)
    set(gzipped ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${gzipped}
        COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/${source} > ${gzipped}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source})
    add_custom_target(lanwake_gzip_${name} ALL DEPENDS ${gzipped})
    install(FILES ${gzipped} DESTINATION ${destination})
endfunction()
lanwake_install_gzipped(packaging/changelog ${CMAKE_INSTALL_DOCDIR})
lanwake_install_gzipped(app/lanwake.1 ${CMAKE_INSTALL_MANDIR}/man1)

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
# Desktop icon themes draw the warning sign and the boxes' icons in SVG, which Qt reads
# through a plugin that the linked libraries do not show. Debian 12's libqt6svg6 (Qt 6.4)
# holds the plugin; from Debian 13 on it is in a package of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-svg-plugins | libqt6svg6 (<< 6.5)")
# Built against one Debian release's libraries, the package is for that release: its
# version says which (1.0.0+deb12), so that its file name does too, and the package of a
# later release replaces it on an upgrade.
cmake_host_system_information(RESULT lanwake_distribution QUERY DISTRIB_ID DISTRIB_VERSION_ID)
list(GET lanwake_distribution 0 lanwake_distribution_id)
list(GET lanwake_distribution 1 lanwake_distribution_release)
if(lanwake_distribution_id STREQUAL "debian")
    set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}+deb${lanwake_distribution_release}")
endif()
# Without it Qt runs on a Wayland desktop through XWayland only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wake a computer on the local network")
set(CPACK_PACKAGE_DESCRIPTION "lanwake sends Wake-on-LAN packets from a small window: type the hardware
(MAC) address of the computer to wake and send one packet, or send one
every second until stopped.")
include(CPack)
