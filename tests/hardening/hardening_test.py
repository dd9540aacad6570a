#!/usr/bin/python3
"""Reads a build of lanwake's protections from the file, Linux's (ELF) or Windows' (PE):
    hardening_test.py [--release 12|13|testing] PROGRAM [DEBUG_FILE]
Silent when every one holds; otherwise names each one missing and fails.

From the program: on Linux, position-independent, relocations read-only and bound at
start (full RELRO), the stack protector called, and on arm64 the property note for
branch target identification and pointer authentication (BTI, PAC); Debian 12 builds its
C library without branch protection, so no program linked there has that note, and
--release 12 (this machine's release unless told) leaves it out. On Windows, ASLR (a
dynamic base, and high-entropy addresses on 64-bit), the relocations that let Windows
move it, NX, no section both writable and executable, only Windows' own DLLs imported.
From the debug information (in the program, or in DEBUG_FILE, as the -dbgsym package and
the Windows release hold it): the options that each compile unit of lanwake's own code
was compiled with, what Debian 13's dpkg-buildflags gives each architecture; on Windows,
also _FORTIFY_SOURCE=2 defined on the command line (recorded with -g3) and the stack
protector's symbols. Debian's hardening-check guesses some of these from instructions,
which a program as small as lanwake may not have; fortify leaves a mark in a Linux
program only where a call can be checked, and lanwake makes none (blhc reads the flags
from the package's build log instead)."""
import argparse
import inspect
import io
import platform
import struct
import sys

from elftools.dwarf.dwarfinfo import DebugSectionDescriptor, DwarfConfig, DWARFInfo
from elftools.elf.elffile import ELFFile
import pefile

# The options that every compile unit of the program's own code names, per machine.
ELF_OPTIONS = {
    "EM_X86_64": ["-fstack-protector-strong", "-fstack-clash-protection", "-fcf-protection"],
    "EM_AARCH64": ["-fstack-protector-strong", "-fstack-clash-protection",
                   "-mbranch-protection=standard"],
    "EM_ARM": ["-fstack-protector-strong", "-fstack-clash-protection"],
}
PE_OPTIONS = ["-fstack-protector-strong"]
WINDOWS_DLLS = {"ADVAPI32.DLL", "COMCTL32.DLL", "GDI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL",
                "USER32.DLL", "WS2_32.DLL"}
AARCH64_FEATURE_1_AND, BTI, PAC = (0xC0000000, "GNU_PROPERTY_AARCH64_FEATURE_1_AND"), 1, 2


def options_missing(units, options):
    """What each compile unit (name, producer) lacks of the options; GCC records
    -fcf-protection as -fcf-protection=full."""
    words = lambda producer: set(producer.split()) | {w.removesuffix("=full") for w in producer.split()}
    return [f"{option} in {name}: {producer}" for name, producer, _ in units
            for option in options if option not in words(producer)]


def own_units(dwarf, macros=None):
    """(name, producer, command-line macros) of each C++ compile unit of app/, ui/, wake/,
    or of every C++ unit where the names are not relative to the project (Debian's)."""
    units = []
    for unit in dwarf.iter_CUs():
        top = unit.get_top_DIE().attributes
        producer = top.get("DW_AT_producer")
        if not producer or not producer.value.startswith(b"GNU C++"):
            continue
        name = top["DW_AT_name"].value.decode()
        offset = top.get("DW_AT_macros")
        units.append((name, producer.value.decode(),
                      macros(offset.value) if macros and offset else set()))
    ours = [u for u in units if u[0].startswith(("./app/", "./ui/", "./wake/"))]
    return ours or units


def check_elf(program, debug_file, release):
    missing = []
    with open(program, "rb") as stream:
        elf = ELFFile(stream)
        dynamic = elf.get_section_by_name(".dynamic")
        tags = {t.entry.d_tag: t.entry.d_val for t in dynamic.iter_tags()} if dynamic else {}
        if elf["e_type"] != "ET_DYN" or not tags.get("DT_FLAGS_1", 0) & 0x08000000:
            missing.append("position-independent executable")
        if not any(s["p_type"] == "PT_GNU_RELRO" for s in elf.iter_segments()):
            missing.append("read-only relocations (RELRO)")
        if not (tags.get("DT_FLAGS", 0) & 0x8 or tags.get("DT_FLAGS_1", 0) & 0x1):
            missing.append("bound at start (BIND_NOW)")
        symbols = elf.get_section_by_name(".dynsym")
        if not symbols or not symbols.get_symbol_by_name("__stack_chk_fail"):
            missing.append("stack protector (calls __stack_chk_fail)")
        machine = elf["e_machine"]
        if machine == "EM_AARCH64" and release != "12":
            features = [p["pr_data"] for s in elf.iter_sections() if s["sh_type"] == "SHT_NOTE"
                        for n in s.iter_notes() if n["n_type"] == "NT_GNU_PROPERTY_TYPE_0"
                        for p in n["n_desc"] if p["pr_type"] in AARCH64_FEATURE_1_AND]
            # Older pyelftools leave the property's value as its bytes.
            features = [int.from_bytes(f[:4], "little") if isinstance(f, bytes) else f
                        for f in features]
            if not any(f & BTI and f & PAC for f in features):
                missing.append("the BTI and PAC property note")
    with open(debug_file, "rb") as stream:
        debug = ELFFile(stream)
        units = own_units(debug.get_dwarf_info()) if debug.has_dwarf_info() else []
    if not units:
        missing.append("debug information that names the compile options")
    return missing + options_missing(units, ELF_OPTIONS.get(machine, ELF_OPTIONS["EM_ARM"][:1]))


def pe_sections(pe):
    """Each section's data by its whole name: names longer than eight bytes, as those of
    the DWARF sections, stand in the COFF string table."""
    header = pe.FILE_HEADER
    strings = header.PointerToSymbolTable + header.NumberOfSymbols * 18
    named = {}
    for section in pe.sections:
        name = section.Name.rstrip(b"\0").decode()
        if name.startswith("/"):
            start = strings + int(name[1:])
            name = pe.__data__[start:pe.__data__.find(b"\0", start)].decode()
        named[name] = section.get_data()[:section.Misc_VirtualSize]
    return named


def pe_symbols(pe):
    header = pe.FILE_HEADER
    table, count = header.PointerToSymbolTable, header.NumberOfSymbols
    strings, data, names, index = table + count * 18, pe.__data__, set(), 0
    while index < count:
        entry = data[table + index * 18:table + index * 18 + 18]
        if entry[:4] == b"\0\0\0\0":
            start = strings + struct.unpack_from("<I", entry, 4)[0]
            names.add(data[start:data.find(b"\0", start)].decode())
        else:
            names.add(entry[:8].rstrip(b"\0").decode())
        index += 1 + entry[17]
    return names


def pe_dwarf(sections, is_64_bit):
    """The DWARF of a PE file, each of its sections where pyelftools (whichever version)
    asks for one."""
    def described(name):
        data = sections.get(name)
        return DebugSectionDescriptor(io.BytesIO(data), name, None, len(data), 0) if data else None
    config = DwarfConfig(little_endian=True, default_address_size=8 if is_64_bit else 4,
                         machine_arch="x64" if is_64_bit else "x86")
    wanted = [p for p in inspect.signature(DWARFInfo.__init__).parameters if p.endswith("_sec")]
    return DWARFInfo(config=config, **{p: described("." + p.removesuffix("_sec")) for p in wanted})


def command_line_macros(macro_data, strings):
    """Reads a .debug_macro unit up to its first file: the defines at line 0 that came
    from the command line, as "NAME VALUE"."""
    def uleb(at):
        value = shift = 0
        while True:
            byte, at = macro_data[at], at + 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value, at
    def read(at):
        version, flags = struct.unpack_from("<HB", macro_data, at)
        at += 3 + (4 if flags & 2 else 0)
        defined = set()
        while macro_data[at] not in (0, 3):  # the unit's end, or its first file
            opcode, at = macro_data[at], at + 1
            line, at = uleb(at) if opcode in (1, 2, 5, 6) else (None, at)
            if opcode in (1, 2):
                end = macro_data.index(b"\0", at)
                text, at = macro_data[at:end].decode(), end + 1
            elif opcode in (5, 6, 7):
                offset, at = struct.unpack_from("<I", macro_data, at)[0], at + 4
                text = strings[offset:strings.index(b"\0", offset)].decode()
            else:
                raise ValueError(f"macro opcode {opcode} of version {version} not understood")
            if opcode in (1, 5) and line == 0:
                defined.add(text)
        return defined
    return read


def check_pe(program, debug_file):
    missing = []
    pe = pefile.PE(program, fast_load=True)
    pe.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    is_64_bit = pe.OPTIONAL_HEADER.Magic == 0x20B
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for bit, what in [(0x40, "a dynamic base (ASLR)"), (0x100, "data execution prevention (NX_COMPAT)")] + \
            ([(0x20, "high-entropy addresses (HIGH_ENTROPY_VA)")] if is_64_bit else []):
        if not flags & bit:
            missing.append(what)
    if not pe.OPTIONAL_HEADER.DATA_DIRECTORY[5].Size:
        missing.append("relocations (a base relocation directory)")
    for section in pe.sections:
        if section.IMAGE_SCN_MEM_EXECUTE and section.IMAGE_SCN_MEM_WRITE:
            name = section.Name.rstrip(b"\0").decode()
            missing.append(f"no section both writable and executable: {name}")
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        if entry.dll.decode().upper() not in WINDOWS_DLLS:
            missing.append(f"only Windows' own DLLs: imports {entry.dll.decode()}")
    debug = pefile.PE(debug_file, fast_load=True)
    symbols = pe_symbols(debug)
    for symbol, what in [("__stack_chk_fail", "check"), ("__stack_chk_guard", "guard")]:
        if not {symbol, "_" + symbol} & symbols:
            missing.append(f"the stack protector's {what} ({symbol})")
    sections = pe_sections(debug)
    units = []
    if ".debug_info" in sections:
        macros = command_line_macros(sections.get(".debug_macro", b""), sections.get(".debug_str", b""))
        units = own_units(pe_dwarf(sections, is_64_bit), macros)
    if not units:
        missing.append("debug information that names the compile options")
    missing += [f"_FORTIFY_SOURCE=2 in {name}" for name, _, defined in units
                if "_FORTIFY_SOURCE 2" not in defined]
    return missing + options_missing(units, PE_OPTIONS)


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    arguments.add_argument("--release", default=None)
    arguments.add_argument("program")
    arguments.add_argument("debug_file", nargs="?")
    given = arguments.parse_args()
    debug_file = given.debug_file or given.program
    with open(given.program, "rb") as stream:
        is_pe = stream.read(2) == b"MZ"
    if is_pe:
        missing = check_pe(given.program, debug_file)
    else:
        release = given.release or platform.freedesktop_os_release().get("VERSION_ID", "testing")
        missing = check_elf(given.program, debug_file, release)
    if missing:
        print(f"{given.program} lacks:", *missing, sep="\n  ", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
