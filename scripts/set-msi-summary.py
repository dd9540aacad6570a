#!/usr/bin/python3
"""Sets what an installer's summary information says of its making, which wixl takes from
the clock and from chance: the package code (the revision number), and the times it was
created and last saved. Two builds of one source then give the same bytes. Also what
wixl cannot say: that installing for the user alone needs no administrator's rights
(bit 3 of the word count), so that Windows asks for none.

Usage: set-msi-summary MSI PACKAGE_CODE SECONDS_SINCE_1970
"""
import struct
import sys

import olefile

STREAM = "\x05SummaryInformation"
REVISION_NUMBER, CREATED, LAST_SAVED, WORD_COUNT = 9, 12, 13, 15
VT_I4, VT_LPSTR, VT_FILETIME = 0x03, 0x1E, 0x40
NO_ELEVATION_NEEDED = 8
SECONDS_FROM_1601_TO_1970 = 11644473600


def set_summary(stream, package_code, seconds):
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
            text = package_code.encode("ascii") + b"\0"
            (size,) = struct.unpack_from("<I", data, place + 4)
            if size != len(text):
                raise SystemExit(f"set-msi-summary: a package code of {size} bytes, not {len(text)}")
            data[place + 8:place + 8 + size] = text
            found.add(pid)
        elif pid in (CREATED, LAST_SAVED) and kind == VT_FILETIME:
            ticks = (seconds + SECONDS_FROM_1601_TO_1970) * 10_000_000
            struct.pack_into("<Q", data, place + 4, ticks)
            found.add(pid)
        elif pid == WORD_COUNT and kind == VT_I4:
            (flags,) = struct.unpack_from("<I", data, place + 4)
            struct.pack_into("<I", data, place + 4, flags | NO_ELEVATION_NEEDED)
            found.add(pid)
    if found != {REVISION_NUMBER, CREATED, LAST_SAVED, WORD_COUNT}:
        raise SystemExit("set-msi-summary: the summary information lacks what it should hold")
    return bytes(data)


def main():
    path, package_code, seconds = sys.argv[1], sys.argv[2].upper(), int(sys.argv[3])
    if not package_code.startswith("{"):
        package_code = "{" + package_code + "}"
    with olefile.OleFileIO(path, write_mode=True) as msi:
        msi.write_stream(STREAM, set_summary(msi.openstream(STREAM).read(), package_code, seconds))


if __name__ == "__main__":
    main()
