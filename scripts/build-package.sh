#!/usr/bin/env bash
# Builds lanwake's Debian packages as Debian builds its own, for a Debian release and
# architecture (this machine's unless told):
#   scripts/build-package.sh [--release 12|13|testing] [--arch amd64|arm64]
#
# sbuild builds the source package and, from it, the program's package and its -dbgsym
# package (the debug information, named by the program's build ID), and writes the
# build's record, the .buildinfo: the exact version of every package the build had. It
# runs in its unshare mode, without root, in a fresh Debian system made from Debian's
# archive for this build alone (mmdebstrap's buildd variant), holding only what building
# needs, and without network, so nothing else of this machine reaches the packages. For
# another architecture than this machine's, sbuild adds Debian's cross toolchain, and the
# package's tests run under emulation. scripts/rebuild-package.sh builds the same bytes
# again from the .buildinfo.
#
# The files land in build/package/debian-RELEASE-ARCH; sbuild's log, which blhc reads, in
# build/logs/build-package-RELEASE-ARCH.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

release=$(this_debian_release)
arch=$(dpkg --print-architecture)
while [ $# -gt 0 ]; do
    case $1 in
        --release) release=${2:?}; shift 2 ;;
        --arch) arch=${2:?}; shift 2 ;;
        *) echo "usage: $0 [--release 12|13|testing] [--arch amd64|arm64]" >&2; exit 2 ;;
    esac
done
suite=$(debian_suite "$release")
out=build/package/debian-$release-$arch
log=build/logs/build-package-$release-$arch.log
mkdir -p build/logs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_tarball "$work/source.tar"
tar --extract --file="$work/source.tar" --directory="$work"
(cd "$work" && dpkg-source --build lanwake >/dev/null)

echo "build-package: building the packages for Debian $release ($suite) $arch with sbuild in" \
    "a fresh system; its log is in $log"
sbuild_in_fresh_system "$suite" "$arch" "$(echo "$work"/lanwake_*.dsc)" "$out" "$log" ""
echo "build-package: the files are in $out"
