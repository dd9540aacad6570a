# The release's files for Windows, which the windows_release target makes in the build
# folder's release/: lanwake.exe stripped, its debug information apart (behind its
# .gnu_debuglink, for reading a crash), and its installer, built by wixl and mended where
# wixl cannot say it (scripts/windows/build_msi.py). upgrade/ holds the installer of the
# next version, as an upgrade finds it, for the test that installs, upgrades and removes
# them under Wine. The files are dated by the changelog's last entry.
execute_process(
    COMMAND dpkg-parsechangelog --file ${PROJECT_SOURCE_DIR}/debian/changelog
            --show-field Timestamp
    OUTPUT_VARIABLE LANWAKE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(msi_arch x64)
else()
    set(msi_arch x86)
endif()
# Windows Installer compares the first three fields of a version only.
math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
set(next_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch})

set(release ${CMAKE_BINARY_DIR}/release)
set(LANWAKE_MSI ${release}/lanwake-${PROJECT_VERSION}-${msi_arch}.msi)
set(LANWAKE_NEXT_MSI ${CMAKE_BINARY_DIR}/upgrade/lanwake-${next_version}-${msi_arch}.msi)
# objcopy writes the time into each PE header it writes, unless this gives it one.
set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LANWAKE_EPOCH})
add_custom_command(
    OUTPUT ${release}/lanwake.exe ${release}/lanwake.exe.debug
    COMMAND ${dated} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:lanwake> lanwake.exe.debug
    COMMAND ${dated} ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=lanwake.exe.debug
            $<TARGET_FILE:lanwake> lanwake.exe
    WORKING_DIRECTORY ${release}
    DEPENDS lanwake
    COMMENT "The release's lanwake.exe and its debug information")
file(MAKE_DIRECTORY ${release} ${CMAKE_BINARY_DIR}/upgrade)
set(build_msi ${PROJECT_SOURCE_DIR}/scripts/windows/build_msi.py --arch ${msi_arch}
              --epoch ${LANWAKE_EPOCH} ${PROJECT_SOURCE_DIR} ${release}/lanwake.exe)
set(installed ${release}/lanwake.exe ${PROJECT_SOURCE_DIR}/scripts/windows/build_msi.py
              ${PROJECT_SOURCE_DIR}/app/win32/lanwake.wxs ${PROJECT_SOURCE_DIR}/ui/icons/lanwake.ico)
add_custom_command(OUTPUT ${LANWAKE_MSI}
                   COMMAND ${build_msi} --version ${PROJECT_VERSION} ${LANWAKE_MSI}
                   DEPENDS ${installed} COMMENT "The installer")
add_custom_command(OUTPUT ${LANWAKE_NEXT_MSI}
                   COMMAND ${build_msi} --version ${next_version} ${LANWAKE_NEXT_MSI}
                   DEPENDS ${installed} COMMENT "The next version's installer, for the tests")
add_custom_target(windows_release DEPENDS ${LANWAKE_MSI} ${LANWAKE_NEXT_MSI})
