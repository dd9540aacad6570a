#!/usr/bin/env bash
# Runs a Windows program under Wine as the tests run it, and ends with its status:
#   tests/harness/in-wine.sh [--dpi N] [--no-route] PROGRAM.exe [ARGUMENT...]
#   tests/harness/in-wine.sh [--dpi N] [--no-route] COMMAND [ARGUMENT...]
# A command that is no Windows program runs as it is, with Wine's settings for the run in
# its environment, and starts Windows programs with wine itself: a test that drives a
# program from outside (keys, a listener, a screenshot).
# Inside a private network namespace and a process namespace of its own
# (in-test-network.sh), against an X server of its own (with-display.sh x11) whose screen
# has N dots per inch (96 unless given), with a window manager (openbox), as on a desktop
# (without one, Wine waits two seconds for every window it shows or hides), in a Wine
# prefix of its own; with
# --no-route, the network namespace has no route, and every broadcast fails. Wine's
# server owns the program's sockets, so it must start in there: every Wine process of the
# run, that server first, starts inside and ends with it, whatever the outcome.
# A 32-bit program that this Wine cannot run, run or named to a command, ends the run with
# status 125 and says so (ctest counts it skipped): Wine 8 without wine32 tries its
# experimental WoW64 mode, fails, and ends with status 0 as if the program had run and
# passed. A command finds in LANWAKE_WINE_RUNS_32_BIT whether Wine here runs them (yes or
# no): this is the one place that asks Wine.
#
# The prefix is a copy of one made once with wineboot in build/wine/prefix (made on first
# use), whose Windows folder is linked, not copied; the copy goes at the end, however the
# run ends, Ctrl+C included.
# LANWAKE_WINE_TEMPLATE names another. It is a 64-bit prefix, which runs 32-bit programs
# too where this Wine can (with Debian's wine32, or in Wine's own WoW64 mode). Wine's own
# messages are off unless WINEDEBUG is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
harness=$root/tests/harness
template=${LANWAKE_WINE_TEMPLATE:-$root/build/wine/prefix}

# Out here, the run's prefix is removed once the namespaces have ended, whichever way:
# Ctrl+C ends everything inside at once, this shell's trap included.
if [ "${1:-}" != --inside ]; then
    network=()
    for argument in "$@"; do
        [ "$argument" = --no-route ] && network=(--no-route)
        [[ $argument == --* ]] || break
    done
    mkdir -p "$(dirname "$template")"
    run=$(mktemp -d "$template.run.XXXXXX")
    trap 'rm -rf "$run"' EXIT
    trap 'exit 130' INT TERM
    status=0
    LANWAKE_WINE_RUN=$run "$harness/in-test-network.sh" "${network[@]}" \
        "$harness/with-display.sh" x11 "$0" --inside "$@" || status=$?
    exit "$status"
fi
shift
dpi=96
while [[ ${1:-} == --* ]]; do
    case $1 in
        --dpi) dpi=$2 && shift 2 ;;
        --no-route) shift ;;
        *) echo "usage: $0 [--dpi N] [--no-route] PROGRAM.exe|COMMAND [ARGUMENT...]" >&2; exit 2 ;;
    esac
done
program=${1:?usage: $0 [--dpi N] PROGRAM.exe|COMMAND [ARGUMENT...]}
windows_program=false
case $program in
    *.exe | *.EXE) windows_program=true ;;
esac

export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko to offer, and no menu entries or file associations written into the
# desktop of whoever runs the tests; and a program that crashes ends, instead of waiting
# in a debugger.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
# What Wine links into the prefix from the home folder (Desktop, Documents) stays in the run.
export HOME=$XDG_RUNTIME_DIR

make_template() {
    local made=$template.new
    rm -rf "$made"
    WINEPREFIX=$made wineboot --init >/dev/null 2>&1
    WINEPREFIX=$made wineserver --wait
    # Wine links the user's Desktop, Documents and the like to the home folder, which is
    # the run's and goes with it; the shell finds no Desktop then, and Windows programs
    # that open a shortcut wait for ever. They become folders of the prefix's own.
    local link
    for link in "$made"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link" && mkdir "$link"
        fi
    done
    mv "$made" "$template"
}
mkdir -p "$(dirname "$template")"
(
    flock 9
    [ -d "$template" ] || make_template
) 9>"$template.lock"

export WINEPREFIX=$LANWAKE_WINE_RUN/prefix
mkdir "$WINEPREFIX"
trap 'wineserver --kill 2>/dev/null || true; wineserver --wait 2>/dev/null || true' EXIT
# Wine takes Ctrl+C for the program, and a window program does not end on it: this shell
# waits for the program in the background, so that Ctrl+C ends the run, and with it every
# Wine process.
trap 'exit 130' INT TERM
# The registry and settings are copied; the Windows folder's programs and libraries, which
# nothing changes, are linked.
tar -C "$template" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
    --exclude=./drive_c/windows/winsxs -cf - . | tar -C "$WINEPREFIX" -xf -
for folder in system32 syswow64 winsxs; do
    if [ -d "$template/drive_c/windows/$folder" ]; then
        cp -al "$template/drive_c/windows/$folder" "$WINEPREFIX/drive_c/windows/$folder"
    fi
done
if [ "$dpi" != 96 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi

openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

# Whether the program is a 32-bit one (the machine field of its PE header is i386's).
is_32_bit_program() {
    local header
    [ -f "$1" ] && header=$(od -An -tu4 -j60 -N4 "$1") || return 1
    [ "$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ')" = 014c ]
}
# Whether Wine here runs 32-bit programs: 32-bit cmd.exe says what it is told to.
runs_32_bit_programs() {
    [[ $(wine 'C:\windows\syswow64\cmd.exe' /c echo 32-bit 2>/dev/null) == 32-bit* ]]
}

# A 32-bit program run, or named to a command that drives it, ends the run with 125 here
# where Wine cannot run it.
for argument in "$@"; do
    if [[ $argument == *.[eE][xX][eE] ]] && is_32_bit_program "$argument" &&
        ! runs_32_bit_programs; then
        echo "in-wine: Wine here does not run 32-bit Windows programs: $argument did not run" >&2
        exit 125
    fi
done
status=0
if $windows_program; then
    wine "$@" &
    wait $! || status=$?
else
    LANWAKE_WINE_RUNS_32_BIT=$(runs_32_bit_programs && echo yes || echo no)
    export LANWAKE_WINE_RUNS_32_BIT
    "$@" &
    wait $! || status=$?
fi
exit "$status"
