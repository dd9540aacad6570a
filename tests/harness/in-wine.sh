#!/usr/bin/env bash
# Runs a Windows program under Wine as the tests run it, or a command that drives one from
# outside (keys, a listener), with Wine's settings in its environment:
#   tests/harness/in-wine.sh [--dpi N | --no-route] PROGRAM.exe|COMMAND [ARGUMENT...]
# In a private network (--no-route: with no route, so that every broadcast fails) and an X
# server with a window manager, with a Wine prefix of its own: Wine's server owns the
# sockets, so every Wine process, that server first, starts in there and ends with the
# run, Ctrl+C included. A 32-bit program that this Wine cannot run ends the run with 125,
# which ctest counts skipped: Wine 8 without wine32 fails in its WoW64 mode and ends with 0
# as if the program had passed. A command finds in LANWAKE_WINE_RUNS_32_BIT whether it can
# (yes or no). The prefix copies one made once in build/wine/prefix (LANWAKE_WINE_TEMPLATE),
# its Windows folder linked, not copied. WINEDEBUG turns Wine's messages on.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
harness=$root/tests/harness
template=${LANWAKE_WINE_TEMPLATE:-$root/build/wine/prefix}
usage="usage: $0 [--dpi N | --no-route] PROGRAM.exe|COMMAND [ARGUMENT...]"

# Out here the run's prefix and socket folder go once the namespaces have ended: Ctrl+C
# ends all inside.
if [ "${1:-}" != --inside ]; then
    network=()
    if [ "${1:-}" = --no-route ]; then
        network=(--no-route)
        shift
    fi
    mkdir -p "$(dirname "$template")"
    run=$(mktemp -d "$template.run.XXXXXX")
    sockets=$(mktemp -d /tmp/wine-XXXXXX)
    trap 'rm -rf "$run" "$sockets"' EXIT
    trap 'exit 130' INT TERM HUP
    LANWAKE_WINE_RUN=$run LANWAKE_WINE_SOCKETS=$sockets "$harness/in-test-network.sh" \
        "${network[@]}" "$harness/with-display.sh" x11 --window-manager "$0" --inside "$@"
    exit 0
fi
shift
dpi=96
if [ "${1:-}" = --dpi ]; then
    dpi=${2:?$usage}
    shift 2
fi
if [ $# -eq 0 ] || [[ $1 == --* ]]; then echo "$usage" >&2; exit 2; fi

export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko, no menu entries in the tester's desktop, no debugger to wait in.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe="
export HOME=$XDG_RUNTIME_DIR
# Debian's Wine keeps its server's socket in a folder of /tmp that it names in the prefix's
# file "wineserver" and never removes: the run's own, which goes with the run. Debian 13's
# Wine aborts where TMPDIR is set (it frees the string that getenv returned).
unset TMPDIR
use_run_sockets() { (umask 0377 && printf %s "${LANWAKE_WINE_SOCKETS#/tmp/}" >"$1/wineserver"); }

make_template() {
    local made=$template.new
    rm -rf "$made"
    mkdir "$made" && use_run_sockets "$made"
    WINEPREFIX=$made wineboot --init >/dev/null 2>&1
    WINEPREFIX=$made wineserver --wait
    # Desktop, Documents and the like, linked to the run's home that goes with it, become
    # folders: Windows programs that open a shortcut wait for ever for a missing Desktop.
    local link
    for link in "$made"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link" && mkdir "$link"
        fi
    done
    printf %s "$wine_packages" >"$made/wine-packages"
    rm -rf "$template"
    mv "$made" "$template"
}
# Made again when Wine's packages change: one made before wine32 was installed fails every
# 32-bit program. A run copies it under a shared lock, so that none copies one being made.
wine_packages=$(dpkg-query -W -f '${db:Status-Abbrev} ${Package}:${Architecture} ${Version}\n' \
    'libwine*' 'wine*' 2>/dev/null || true)
exec 9>"$template.lock"
flock 9
[ "$(cat "$template/wine-packages" 2>/dev/null)" = "$wine_packages" ] || make_template
flock --shared 9

export WINEPREFIX=$LANWAKE_WINE_RUN/prefix
mkdir "$WINEPREFIX"
trap 'wineserver --kill 2>/dev/null || true; wineserver --wait 2>/dev/null || true' EXIT
# Wine takes Ctrl+C for the program, which a window ignores: the program runs in the
# background, so that Ctrl+C ends this shell, and the trap every Wine process.
trap 'exit 130' INT TERM HUP
use_run_sockets "$WINEPREFIX"
tar -C "$template" --exclude=./wineserver --exclude=./drive_c/windows/system32 \
    --exclude=./drive_c/windows/syswow64 --exclude=./drive_c/windows/winsxs -cf - . |
    tar -C "$WINEPREFIX" -xf -
for folder in system32 syswow64 winsxs; do
    if [ -d "$template/drive_c/windows/$folder" ]; then
        cp -al "$template/drive_c/windows/$folder" "$WINEPREFIX/drive_c/windows/$folder"
    fi
done
exec 9>&-
# One server for the whole run: a server that ends with each command can take the next
# command's connection as it goes ("wine client error:0: recvmsg: Connection reset by
# peer"). Its services keep the stderr of the command that started them, here the run's.
wineserver --persistent
if [ "$dpi" != 96 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi

# The machine field of the PE header is i386's.
is_32_bit_program() {
    local header
    [ -f "$1" ] && header=$(od -An -tu4 -j60 -N4 "$1") || return 1
    [ "$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ')" = 014c ]
}
# Asked once a run. When it does not, what Wine said is in the test's log (LastTest.log for a
# skipped test).
LANWAKE_WINE_RUNS_32_BIT=''
runs_32_bit_programs() {
    if [ -z "$LANWAKE_WINE_RUNS_32_BIT" ]; then
        local said status=0
        said=$(wine 'C:\windows\syswow64\cmd.exe' /c echo 32-bit) || status=$?
        LANWAKE_WINE_RUNS_32_BIT=no
        if [[ $said == 32-bit* ]]; then
            LANWAKE_WINE_RUNS_32_BIT=yes
        else
            echo "in-wine: Wine's 32-bit cmd.exe, asked to echo \"32-bit\", ended with $status" \
                "and printed \"$said\" (Wine's messages, if any, are above)" >&2
        fi
    fi
    [ "$LANWAKE_WINE_RUNS_32_BIT" = yes ]
}

for argument in "$@"; do
    if [[ $argument == *.[eE][xX][eE] ]] && is_32_bit_program "$argument" &&
        ! runs_32_bit_programs; then
        echo "in-wine: Wine here does not run 32-bit Windows programs: $argument did not run" >&2
        exit 125
    fi
done
launch=(wine)
if [[ $1 != *.[eE][xX][eE] ]]; then
    launch=()
    runs_32_bit_programs || true
    export LANWAKE_WINE_RUNS_32_BIT
fi
"${launch[@]}" "$@" &
wait $!
