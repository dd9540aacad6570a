#!/usr/bin/env bash
# Builds the Debian packages with sbuild in a fresh system, for a release and architecture
# (this machine's unless told), into build/package/debian-RELEASE-ARCH:
#   scripts/build-package.sh [--release 12|13|testing] [--arch ARCH]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

release=$(this_debian_release)
arch=$(dpkg --print-architecture)
while [ $# -gt 0 ]; do
    case $1 in
        --release) release=${2:?}; shift 2 ;;
        --arch) arch=${2:?}; shift 2 ;;
        *) echo "usage: $0 [--release 12|13|testing] [--arch ARCH]" >&2; exit 2 ;;
    esac
done
echo "build-package: Debian $release $arch, with sbuild; its log is build/logs/build-package-$release-$arch.log"
build_packages "$release" "$arch"
echo "build-package: the files are in build/package/debian-$release-$arch"
