# Builds lanwake's installer with wixl, the same bytes from the same files:
#   cmake -DARCH=x64|x86 -DVERSION=1.0.0 -DEPOCH=SECONDS -DSOURCE=DIR -DPROGRAM=lanwake.exe
#         -DMSI=FILE -P cmake/BuildMsi.cmake
# wixl dates the cabinet's files by their times, in local time, the installer by the clock,
# and names the package by chance: here the files are dated EPOCH (the changelog's last
# entry), the zone is UTC, wixl's clock is stopped at that time (faketime; left to run, it
# dated the installer a second late on a busy machine), and msibuild names the package by
# what it holds. msibuild also mends what wixl cannot say, as PuTTY's msifixup does for
# WiX: wixl writes the action that sets ARPINSTALLLOCATION (the folder the list of
# installed programs shows) deferred, after InstallFinalize; it becomes an immediate one
# (51), once the folders are chosen.
set(staging ${MSI}.staging)
file(REMOVE_RECURSE ${staging})
file(MAKE_DIRECTORY ${staging})
file(COPY_FILE ${SOURCE}/app/win32/lanwake.wxs ${staging}/lanwake.wxs)
file(COPY_FILE ${SOURCE}/ui/icons/lanwake.ico ${staging}/lanwake.ico)
file(COPY_FILE ${PROGRAM} ${staging}/lanwake.exe)
set(held "")
foreach(name lanwake.wxs lanwake.ico lanwake.exe)
    file(SHA256 ${staging}/${name} hash)
    string(APPEND held ${hash})
endforeach()
# Named in the namespace of lanwake's UpgradeCode.
set(namespace 6b4f8a8e-1d3c-4e0a-9a55-3c1f2b7d9e10)
string(UUID product_code NAMESPACE ${namespace} NAME "lanwake ${VERSION} ${ARCH}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${namespace} NAME "lanwake ${VERSION} ${ARCH} ${held}"
       TYPE SHA1 UPPER)
if(ARCH STREQUAL x64)
    set(platform x64)
else()
    set(platform Intel)
endif()
execute_process(COMMAND touch --date=@${EPOCH} lanwake.wxs lanwake.ico lanwake.exe
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
# string(TIMESTAMP) formats SOURCE_DATE_EPOCH, where it is set, in place of the clock.
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP stopped_clock "%Y-%m-%d %H:%M:%S" UTC)
# faketime does not nest: a libfaketime that the build runs under (as reprotest's varied
# build does) is left out of wixl's. Debian 13's fakes the files' times too, by as much as
# the clock, unless told not to.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_PRELOAD --unset=FAKETIME
                        --unset=FAKETIME_SHARED NO_FAKE_STAT=1 TZ=UTC
                        faketime -f "${stopped_clock}"
                        wixl --arch ${ARCH} --define Version=${VERSION} --define Arch=${ARCH}
                        --define ProductCode={${product_code}} --output lanwake.msi lanwake.wxs
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND msibuild lanwake.msi
        -q "UPDATE `CustomAction` SET `Type` = 51 WHERE `Action` = 'SetInstallLocation'"
        -q "UPDATE `InstallExecuteSequence` SET `Sequence` = 1001 WHERE `Action` = 'SetInstallLocation'"
        -s "lanwake ${VERSION}: wake a computer on the local network" "The lanwake developers"
           "${platform};1033" "{${package_code}}"
    WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${staging}/lanwake.msi ${MSI})
file(REMOVE_RECURSE ${staging})
