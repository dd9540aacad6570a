#!/usr/bin/env bash
# Shows that lanwake's Debian packages are reproducible: every copy of one commit gives
# the same source package, and the same binary packages when built in the environment
# that the build's .buildinfo records.
#   scripts/check-reproducible.sh [--release 12|13|testing] [--arch amd64|arm64]
#   scripts/check-reproducible.sh FILE.buildinfo
# The first builds the packages (scripts/build-package.sh); the second takes a build made
# before, from this folder.
#   - The source: what dpkg-source packs into the source package, as this folder gives it
#     and as another copy of the project gives it: one in a folder with a space in its
#     name, on the other kind of file system (a tmpfs or a disk), its files written
#     afresh under another umask, and without git, as a source archive has it.
#   - The binary packages: rebuilt from the build's .buildinfo under other conditions
#     (scripts/rebuild-package.sh --vary: another fresh system, folder, file system, user,
#     umask, time zone, locale, host name and time).
# Where two differ, diffoscope shows how, in build/logs/package-differences-NAME.txt, for
# the .buildinfo lanwake_NAME.buildinfo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

if [[ ${1:-} == *.buildinfo ]]; then
    buildinfo=$1
else
    release=$(this_debian_release)
    arch=$(dpkg --print-architecture)
    while [ $# -gt 0 ]; do
        case $1 in
            --release) release=${2:?}; shift 2 ;;
            --arch) arch=${2:?}; shift 2 ;;
            *)
                echo "usage: $0 [--release 12|13|testing] [--arch amd64|arm64] | $0 FILE.buildinfo" >&2
                exit 2
                ;;
        esac
    done
    scripts/build-package.sh --release "$release" --arch "$arch"
    buildinfo=$(echo "build/package/debian-$release-$arch/"lanwake_*.buildinfo)
fi
built=$(dirname "$buildinfo")
rebuilt=$built-rebuilt
name=$(basename "$buildinfo" .buildinfo)
differences=build/logs/package-differences-${name#lanwake_}.txt
mkdir -p build/logs
: >"$differences"

if [ "$(stat --file-system --format=%T .)" = tmpfs ]; then
    elsewhere=/var/tmp
else
    elsewhere=/dev/shm
fi
scratch=$(mktemp -d -p "$elsewhere")
trap 'rm -rf "$scratch"' EXIT
[ "$(umask)" = 0077 ] && other_umask=022 || other_umask=077

source_tarball "$scratch/here.tar"
copy="$scratch/another copy/of lanwake"
(
    umask "$other_umask"
    mkdir -p "$copy"
    source_files | tar --create --null --files-from=- | tar --extract --touch \
        --no-same-permissions --directory="$copy"
    cd "$copy" && source_tarball "$scratch/elsewhere.tar"
)
source_same=true
if cmp "$scratch/here.tar" "$scratch/elsewhere.tar"; then
    echo "check-reproducible: the source, from here and from a copy in $elsewhere under umask" \
        "$other_umask: the same"
else
    source_same=false
    diffoscope --text - "$scratch/here.tar" "$scratch/elsewhere.tar" >>"$differences" || true
fi

binaries_same=true
scripts/rebuild-package.sh --vary --out "$rebuilt" "$buildinfo" || binaries_same=false
if ! $binaries_same && [ -d "$rebuilt" ]; then
    for file in "$rebuilt"/*.deb; do
        cmp -s "$built/$(basename "$file")" "$file" ||
            diffoscope --text - "$built/$(basename "$file")" "$file" >>"$differences" || true
    done
fi

if $source_same && $binaries_same; then
    exit 0
fi
echo "check-reproducible: diffoscope's headings, down to the files that differ:"
grep -E '^(│ )*(├──|---|\+\+\+) ' "$differences" | head -n 40
echo "(diffoscope's whole comparison is in $differences)"
exit 1
