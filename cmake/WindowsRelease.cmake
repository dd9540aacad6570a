# The release's files for Windows, which the windows_release target makes in release/:
# lanwake.exe stripped, its debug information apart (behind its .gnu_debuglink, for
# reading a crash), and its installer (BuildMsi.cmake); in upgrade/, the next version's
# installer, for the test that installs, upgrades and removes them under Wine. The files
# are dated by the changelog's last entry.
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
# With a key and its certificate (PEM files, the certificate with the chain that issued
# it), the release's lanwake.exe and installer are signed, without a timestamp: no
# timestamping server is reachable from a build.
set(LANWAKE_SIGNING_KEY "" CACHE FILEPATH "The key that signs the release (PEM)")
set(LANWAKE_SIGNING_CERT "" CACHE FILEPATH "Its certificate, with its chain (PEM)")
if(LANWAKE_SIGNING_KEY AND NOT LANWAKE_SIGNING_CERT)
    message(FATAL_ERROR "LANWAKE_SIGNING_KEY needs LANWAKE_SIGNING_CERT beside it")
endif()
function(signing variable file)
    if(LANWAKE_SIGNING_KEY)
        set(${variable}
            COMMAND osslsigncode sign -key ${LANWAKE_SIGNING_KEY} -certs ${LANWAKE_SIGNING_CERT}
                    -n lanwake -i https://github.com/lanwake/lanwake -in ${file} -out ${file}.signed
            COMMAND ${CMAKE_COMMAND} -E rename ${file}.signed ${file} PARENT_SCOPE)
    endif()
endfunction()
signing(sign_program ${release}/lanwake.exe)
signing(sign_installer ${LANWAKE_MSI})

# objcopy writes the time into each PE header it writes, unless this gives it one.
set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LANWAKE_EPOCH})
add_custom_command(
    OUTPUT ${release}/lanwake.exe ${release}/lanwake.exe.debug
    COMMAND ${dated} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:lanwake> lanwake.exe.debug
    COMMAND ${dated} ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=lanwake.exe.debug
            $<TARGET_FILE:lanwake> lanwake.exe
    ${sign_program}
    WORKING_DIRECTORY ${release}
    DEPENDS lanwake
    COMMENT "The release's lanwake.exe and its debug information")
file(MAKE_DIRECTORY ${release} ${CMAKE_BINARY_DIR}/upgrade)
set(build_msi ${CMAKE_COMMAND} -DARCH=${msi_arch} -DEPOCH=${LANWAKE_EPOCH}
              -DSOURCE=${PROJECT_SOURCE_DIR} -DPROGRAM=${release}/lanwake.exe)
set(installed ${release}/lanwake.exe ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
              ${PROJECT_SOURCE_DIR}/app/win32/lanwake.wxs ${PROJECT_SOURCE_DIR}/ui/icons/lanwake.ico)
add_custom_command(OUTPUT ${LANWAKE_MSI}
                   COMMAND ${build_msi} -DVERSION=${PROJECT_VERSION} -DMSI=${LANWAKE_MSI}
                           -P ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
                   ${sign_installer}
                   DEPENDS ${installed} COMMENT "The installer")
add_custom_command(OUTPUT ${LANWAKE_NEXT_MSI}
                   COMMAND ${build_msi} -DVERSION=${next_version} -DMSI=${LANWAKE_NEXT_MSI}
                           -P ${CMAKE_CURRENT_LIST_DIR}/BuildMsi.cmake
                   DEPENDS ${installed} COMMENT "The next version's installer, for the tests")
add_custom_target(windows_release DEPENDS ${LANWAKE_MSI} ${LANWAKE_NEXT_MSI})
