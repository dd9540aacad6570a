#!/usr/bin/env bash
# Builds lanwake's Debian packages as Debian builds its own, for a Debian release and
# architecture (this machine's unless told):
#   scripts/build-package.sh [--release 12|13|testing] [--arch amd64|arm64]
#
# dpkg-buildpackage builds the source package and, from it, the program's package and
# its -dbgsym package (the debug information, named by the program's build ID), and
# writes the build's record, the .buildinfo: the exact version of every package the
# build had. It runs in a fresh Debian system made from Debian's archive for this build
# alone, holding only what building needs, and without network, so nothing else of this
# machine reaches the packages. For another architecture than this machine's, Debian's
# cross toolchain builds them. scripts/rebuild-package.sh builds the same bytes again from
# the .buildinfo.
#
# The files land in build/package/debian-RELEASE-ARCH; the build's output in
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

architectures=$(dpkg --print-architecture)
build=/build/lanwake
if [ "$arch" != "$architectures" ]; then
    architectures+=,$arch
    build="--host-arch $arch $build"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_tarball "$work/source.tar"

echo "build-package: building the packages for Debian $release ($suite) $arch in a fresh" \
    "system; its output is in $log"
build_in_debian_system "$suite" "$architectures" "" "$out" "$log" "$build" \
    --customize-hook="tar-in $work/source.tar /build"
echo "build-package: the files are in $out"
