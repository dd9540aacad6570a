#!/usr/bin/python3
"""Builds lanwake's installer for Windows with wixl, and mends what wixl cannot say:
    build_msi.py --arch x64|x86 --version VERSION --epoch SECONDS SOURCE PROGRAM MSI
SOURCE is the project's folder (app/win32/lanwake.wxs, ui/icons/lanwake.ico), PROGRAM
the lanwake.exe to install.

Two builds of one source give the same bytes: wixl takes the files' times (in the
cabinet, in local time) from the files, and the package code and the installer's times
from chance and the clock; here the files are dated SECONDS (the changelog's last entry),
the zone is UTC, the product code is named by the version and architecture and the
package code by what the installer holds. Then, as PuTTY's msifixup does for WiX:
  - wixl writes the action that sets ARPINSTALLLOCATION (the folder the list of installed
    programs shows) deferred, after InstallFinalize; it becomes an immediate one (51),
    once the folders are chosen;
  - the summary information says that installing for the user alone needs no
    administrator's rights (bit 3 of the word count), so that Windows asks for none.
"""
import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
import uuid

import olefile

# Names are made in the namespace of lanwake's UpgradeCode.
NAMESPACE = uuid.UUID("6b4f8a8e-1d3c-4e0a-9a55-3c1f2b7d9e10")
SUMMARY = "\x05SummaryInformation"
REVISION_NUMBER, CREATED, LAST_SAVED, WORD_COUNT = 9, 12, 13, 15
VT_I4, VT_LPSTR, VT_FILETIME = 0x03, 0x1E, 0x40
NO_ELEVATION_NEEDED = 8
SECONDS_FROM_1601_TO_1970 = 11644473600
FIXES = [
    "UPDATE `CustomAction` SET `Type` = 51 WHERE `Action` = 'SetInstallLocation'",
    "UPDATE `InstallExecuteSequence` SET `Sequence` = 1001 WHERE `Action` = 'SetInstallLocation'",
]


def guid(name):
    return str(uuid.uuid5(NAMESPACE, name)).upper()


def with_summary(stream, package_code, seconds):
    """The summary information (a property set) with the four properties replaced, at
    the same places and of the same sizes."""
    data = bytearray(stream)
    (section,) = struct.unpack_from("<I", data, 44)  # after the header and the one FMTID
    (count,) = struct.unpack_from("<I", data, section + 4)
    found = set()
    for index in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * index)
        place = section + offset
        (kind,) = struct.unpack_from("<I", data, place)
        if pid == REVISION_NUMBER and kind == VT_LPSTR:
            text = ("{" + package_code + "}").encode("ascii") + b"\0"
            (size,) = struct.unpack_from("<I", data, place + 4)
            if size != len(text):
                raise SystemExit(f"build_msi: a package code of {size} bytes, not {len(text)}")
            data[place + 8:place + 8 + size] = text
        elif pid in (CREATED, LAST_SAVED) and kind == VT_FILETIME:
            ticks = (seconds + SECONDS_FROM_1601_TO_1970) * 10_000_000
            struct.pack_into("<Q", data, place + 4, ticks)
        elif pid == WORD_COUNT and kind == VT_I4:
            (flags,) = struct.unpack_from("<I", data, place + 4)
            struct.pack_into("<I", data, place + 4, flags | NO_ELEVATION_NEEDED)
        else:
            continue
        found.add(pid)
    if found != {REVISION_NUMBER, CREATED, LAST_SAVED, WORD_COUNT}:
        raise SystemExit("build_msi: the summary information lacks what it should hold")
    return bytes(data)


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    arguments.add_argument("--arch", choices=["x64", "x86"], required=True)
    arguments.add_argument("--version", required=True)
    arguments.add_argument("--epoch", type=int, required=True)
    arguments.add_argument("source")
    arguments.add_argument("program")
    arguments.add_argument("msi")
    given = arguments.parse_args()
    with tempfile.TemporaryDirectory() as staging:
        shutil.copy(os.path.join(given.source, "app/win32/lanwake.wxs"), staging)
        shutil.copy(os.path.join(given.source, "ui/icons/lanwake.ico"), staging)
        shutil.copy(given.program, os.path.join(staging, "lanwake.exe"))
        held = ""
        for name in ["lanwake.wxs", "lanwake.ico", "lanwake.exe"]:
            os.utime(os.path.join(staging, name), (given.epoch, given.epoch))
            with open(os.path.join(staging, name), "rb") as file:
                held += hashlib.sha256(file.read()).hexdigest()
        subprocess.run(
            ["wixl", "--arch", given.arch, "--define", f"Version={given.version}",
             "--define", f"Arch={given.arch}",
             "--define", f"ProductCode={guid(f'lanwake {given.version} {given.arch}')}",
             "--output", "lanwake.msi", "lanwake.wxs"],
            cwd=staging, env=dict(os.environ, TZ="UTC"), check=True)
        msi = os.path.join(staging, "lanwake.msi")
        subprocess.run(["msibuild", msi] + [word for fix in FIXES for word in ("-q", fix)],
                       check=True)
        package_code = guid(f"lanwake {given.version} {given.arch} {held}")
        with olefile.OleFileIO(msi, write_mode=True) as ole:
            ole.write_stream(SUMMARY, with_summary(ole.openstream(SUMMARY).read(),
                                                   package_code, given.epoch))
        shutil.move(msi, given.msi)


if __name__ == "__main__":
    main()
