#!/usr/bin/python3
"""Installs lanwake's installer as a Windows user would, upgrades it and removes it, under
Wine, in the prefix and private network of tests/harness/in-wine.sh:

    tests/harness/in-wine.sh tests/win32/installer_test.py MSI NEXT_MSI

as the Windows builds' test windows_installer runs it on the installers they build.

0. the installer's own tables: for the architecture its file name gives, and for the user
   who runs it unless an administrator asks for every user;
1. msiexec /i MSI /qn: lanwake.exe where its Start-menu entry points, and one entry in
   the list of installed programs with lanwake's name, version, publisher, icon and
   folder;
2. lanwake started from its Start-menu entry sends, with real keys, the packet that a
   listener in the private network receives (where Wine here runs programs of the
   installer's architecture);
3. msiexec /i NEXT_MSI /qn: the next version over it, in place: one entry in the list,
   of the next version;
4. msiexec /x NEXT_MSI /qn: nothing of lanwake's left in the prefix, no file, folder or
   registry key that names it or its product or upgrade code.
"""
import glob
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
from wake_listener import WakeListener, packet_for

PREFIX = os.environ["WINEPREFIX"]
UPGRADE_CODE = "6B4F8A8E-1D3C-4E0A-9A55-3C1F2B7D9E10"


def fail(message):
    print("installer_test: " + message, file=sys.stderr)
    sys.exit(1)


def wine(*arguments, check=True):
    """Wine's messages go to the test's output: the services a command starts keep its
    stderr open as long as the server runs."""
    try:
        result = subprocess.run(["wine", *arguments], stdout=subprocess.PIPE, text=True,
                                timeout=120)
    except subprocess.TimeoutExpired:
        fail(f"wine {' '.join(arguments)} did not end within two minutes")
    if check and result.returncode != 0:
        fail(f"wine {' '.join(arguments)} ended with {result.returncode}:\n{result.stdout}")
    return result


def msi_property(msi, name):
    table = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                           text=True, check=True).stdout
    for line in table.splitlines():
        key, _, value = line.partition("\t")
        if key == name:
            return value
    fail(f"{msi} has no property {name}")


def check_installer_tables(msi):
    """What Wine cannot show: it installs as administrator, into Program Files, whatever
    the installer asks for, and into the 64-bit folders whatever its platform."""
    arch = re.search(r"-(x64|x86)\.msi$", msi) or fail(f"{msi} names no architecture")
    platform = {"x64": "x64", "x86": "Intel"}[arch.group(1)]
    summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True,
                             check=True).stdout
    if not re.search(rf"^Template: {platform};", summary, re.M):
        fail(f"{msi} is not a package for {platform}:\n{summary}")
    # The word count's bit 3: installing for the user needs no administrator's rights, and
    # Windows asks for none.
    word_count = re.search(r"^Source: (\d+)", summary, re.M)
    if not word_count or not int(word_count.group(1)) & 8:
        fail(f"{msi} says that installing needs an administrator:\n{summary}")
    for name, expected in (("ALLUSERS", "2"), ("MSIINSTALLPERUSER", "1")):
        if msi_property(msi, name) != expected:
            fail(f"{msi} installs for every user: {name} is not {expected}")


def squished(guid):
    """A GUID as Windows Installer writes it in the registry: each part reversed, the
    last two in pairs."""
    parts = guid.strip("{}").upper().split("-")
    pairs = lambda text: "".join(text[i + 1] + text[i] for i in range(0, len(text), 2))
    return parts[0][::-1] + parts[1][::-1] + parts[2][::-1] + pairs(parts[3]) + pairs(parts[4])


def flush_registry():
    """Ends every Wine process, and the server, which then writes the registry to its
    files; the server starts again for the rest of the run, as tests/harness/in-wine.sh
    started it."""
    for option in ("--kill", "--wait", "--persistent"):
        subprocess.run(["wineserver", option], check=True)


def registry_text():
    flush_registry()
    return "".join(open(os.path.join(PREFIX, name), errors="replace").read()
                   for name in ("system.reg", "user.reg", "userdef.reg"))


def files():
    found = set()
    for folder, folders, names in os.walk(os.path.join(PREFIX, "drive_c")):
        for name in folders + names:
            found.add(os.path.relpath(os.path.join(folder, name), PREFIX))
    return found


def installed_entries():
    """The entries of the list of installed programs named lanwake, for the machine (in
    its 64-bit and its 32-bit view, where a 32-bit program's entry is) and for the user:
    each entry's values."""
    entries = []
    for root, view in (("HKLM", "/reg:64"), ("HKLM", "/reg:32"), ("HKCU", "/reg:64")):
        output = wine("reg", "query", root + r"\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                      "/s", view, check=False).stdout
        for block in re.split(r"\r?\n(?=HKEY_)", output):
            values = dict(re.findall(r"^[ \t]+(\S+)[ \t]+REG_\w+[ \t]*(.*?)\r?$", block, re.M))
            if values.get("DisplayName") == "lanwake":
                entries.append(values)
    return entries


def start_menu_entry():
    entries = (glob.glob(os.path.join(PREFIX, "drive_c/users/*/AppData/Roaming/Microsoft/Windows/"
                                              "Start Menu/Programs/lanwake.lnk")) +
               glob.glob(os.path.join(PREFIX, "drive_c/ProgramData/Microsoft/Windows/"
                                              "Start Menu/Programs/lanwake.lnk")))
    if len(entries) != 1:
        fail(f"{len(entries)} Start-menu entries for lanwake: {entries}")
    return entries[0]


def runs_programs_of(msi):
    """Whether Wine here runs the installer's programs: 64-bit ones always; 32-bit ones
    where tests/harness/in-wine.sh found that it does."""
    summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True,
                             check=True).stdout
    if re.search(r"^Template: x64;", summary, re.M):
        return True
    return os.environ["LANWAKE_WINE_RUNS_32_BIT"] == "yes"


def poll(find, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def send_from_the_start_menu_entry(entry):
    listener = WakeListener()
    # lanwake holds what it was given for output: start's own is not waited for.
    subprocess.run(["wine", "start", "/unix", entry], check=True, timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    find_window = lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
        capture_output=True, text=True).stdout.split()
    window = poll(find_window, 30) or fail("lanwake's window never came up")
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
    subprocess.run(["xdotool", "key", "--delay", "50", "Tab", "space"], check=True)
    packets = listener.wait_for(1, 10) or fail("no packet arrived from the installed lanwake")
    if packets[0] != packet_for("00-1b-21-3a-4f-5c"):
        fail(f"the installed lanwake sent {packets[0].hex()}")
    subprocess.run(["xdotool", "key", "alt+F4"], check=True)
    # The upgrade replaces lanwake.exe, which must have ended by then.
    poll(lambda: not find_window(), 30) or fail("lanwake's window stayed after Alt+F4")
    flush_registry()
    print("the installed lanwake, started from its Start-menu entry, sent the packet")


def main():
    msi, next_msi = sys.argv[1], sys.argv[2]
    check_installer_tables(msi)
    check_installer_tables(next_msi)
    product, next_product = msi_property(msi, "ProductCode"), msi_property(next_msi, "ProductCode")
    version, next_version = msi_property(msi, "ProductVersion"), msi_property(next_msi, "ProductVersion")
    files_before = files()
    wine("reg", "query", r"HKLM\Software")  # the prefix made and its registry on disk
    flush_registry()

    wine("msiexec", "/i", msi, "/qn")
    entries = installed_entries()
    if len(entries) != 1:
        fail(f"{len(entries)} entries for lanwake in the list of installed programs")
    for key, expected in (("DisplayVersion", version), ("Publisher", "The lanwake developers")):
        if entries[0].get(key) != expected:
            fail(f"the list of installed programs says {key} {entries[0].get(key)!r}")
    icon = os.path.join(PREFIX, "drive_c/windows/Installer", product, "lanwake.ico")
    if msi_property(msi, "ARPPRODUCTICON") != "lanwake.ico" or not os.path.exists(icon):
        fail("no icon for the list of installed programs")
    entry = start_menu_entry()
    program = [f for f in files() - files_before if f.lower().endswith("lanwake.exe")]
    if len(program) != 1:
        fail(f"installed as lanwake.exe: {program}")
    # Windows Installer fills in the size itself, on Windows; the folder is the installer's.
    folder = "C:\\" + os.path.dirname(os.path.relpath(program[0], "drive_c")).replace("/", "\\")
    if entries[0].get("InstallLocation") != folder + "\\":
        fail(f"the list of installed programs says InstallLocation "
             f"{entries[0].get('InstallLocation')!r}, but lanwake.exe is in {folder}")
    print(f"installed {version}: {program}, the Start-menu entry {os.path.relpath(entry, PREFIX)},"
          f" and in the list of installed programs: {entries[0]}")
    if runs_programs_of(msi):
        send_from_the_start_menu_entry(entry)
    else:
        print("Wine here does not run 32-bit Windows programs: the installed lanwake is not started")

    wine("msiexec", "/i", next_msi, "/qn")
    entries = installed_entries()
    if [e.get("DisplayVersion") for e in entries] != [next_version]:
        fail(f"after the upgrade, the list of installed programs holds {entries}")
    start_menu_entry()
    print(f"upgraded to {next_version}: one entry in the list of installed programs")

    wine("msiexec", "/x", next_msi, "/qn")
    names = [re.escape(n) for n in ("lanwake", product.strip("{}"), next_product.strip("{}"),
                                    UPGRADE_CODE, squished(product), squished(next_product),
                                    squished(UPGRADE_CODE))]
    pattern = re.compile("|".join(names), re.I)
    left = sorted(f for f in files() - files_before if pattern.search(f))
    keys = sorted({line for line in registry_text().splitlines() if pattern.search(line)})
    if left or keys:
        fail("left behind:\n  " + "\n  ".join(left + keys))
    print("removed: nothing of lanwake's left in the prefix's files or registry")


if __name__ == "__main__":
    main()
