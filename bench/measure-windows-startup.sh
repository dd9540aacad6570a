#!/usr/bin/env bash
# Measures lanwake.exe's start-up time and memory under Wine against a floor program of
# the same standard controls, built the same way (bench/win32/floor_window.cpp): the
# medians of interleaved starts (21, or as many as given) of the 64-bit programs, from
# the start to the mapping of the window and the resident memory of the program's process
# once it is up, under tests/harness/in-wine.sh, whose one Wine server serves all of them.
# Also the size of lanwake.exe, stripped as a release ships it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows "$0"
scripts/install-deps.sh test "$0"
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 --target lanwake floor_window
cmake --preset bench >/dev/null
cmake --build --preset bench --target startup_measure

work=build/bench-windows
rm -rf "$work" && mkdir -p "$work"
# startup_measure starts a program without arguments; each of these becomes, in the same
# process, Wine running the program.
for program in build/windows-x64/bench/floor_window.exe build/windows-x64/app/win32/lanwake.exe; do
    name=$(basename "$program" .exe)
    x86_64-w64-mingw32-strip -o "$work/$name.exe" "$program"
    printf '#!/bin/sh\nexec wine %q\n' "$PWD/$work/$name.exe" >"$work/$name"
    chmod +x "$work/$name"
done

tests/harness/in-wine.sh build/bench/bench/startup_measure "${1:-21}" "$work/floor_window" \
    "$work/lanwake"
echo "lanwake.exe, stripped: $(stat -c %s "$work/lanwake.exe") bytes (goal: under 1 MB)"
