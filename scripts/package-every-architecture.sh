#!/usr/bin/env bash
# Builds and checks lanwake's packages for every architecture a Debian release is
# released for:
#   scripts/package-every-architecture.sh [--release 12|13] [ARCH...]
# For each, from this machine's architecture with Debian's cross toolchain (natively for
# this machine's own): scripts/build-package.sh builds the packages, and the build runs the
# package's tests, under emulation; lintian checks them; and in a fresh system of that
# architecture, under emulation, the package is installed with apt-get, lanwake started,
# and the package removed and purged (scripts/install-remove-purge.sh). An architecture for
# which the release has no Qt 6, or no cross toolchain from this machine's, is skipped
# with that reason. At the end, a line for each architecture: what came of it, the
# number of the build's tests that passed, and the package's sha256.
#
# Naming architectures takes only those. Emulation needs qemu-user-static registered with
# binfmt_misc for every architecture (see README.md). Each step's output is in build/logs;
# the packages are in build/package/debian-RELEASE-ARCH.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.bash
source scripts/debian-packaging.bash

usage="usage: $0 [--release 12|13] [ARCH...]"
release=$(this_debian_release)
if [ "${1:-}" = --release ]; then
    release=${2:?$usage}
    shift 2
fi
case $release in
    12) architectures=(amd64 arm64 armel armhf i386 mips64el mipsel ppc64el s390x) ;;
    13) architectures=(amd64 arm64 armel armhf i386 ppc64el riscv64 s390x) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
if [ $# -gt 0 ]; then
    for arch in "$@"; do
        [[ " ${architectures[*]} " == *" $arch "* ]] ||
            { echo "Debian $release is not released for $arch; $usage" >&2; exit 2; }
    done
    architectures=("$@")
fi
suite=$(debian_suite "$release")
build_arch=$(dpkg --print-architecture)
scripts/install-deps.sh package "$0"
scripts/install-deps.sh emulation "$0"

# What the release's archive, with its updates and security updates, has for each
# architecture: a line for each version of each package. The release itself must answer;
# its updates may have nothing for an architecture.
indexes=$(mktemp -d)
trap 'rm -rf "$indexes"' EXIT
versions_in() {
    curl --silent --show-error --fail "http://deb.debian.org/$1/main/binary-$2/Packages.xz" |
        xz --decompress | awk '/^Package:/ { package = $2 } /^Version:/ { print package, $2 }'
}
for arch in "${architectures[@]}" "$build_arch"; do
    versions_in "debian/dists/$suite" "$arch" >"$indexes/$arch"
    versions_in "debian/dists/$suite-updates" "$arch" >>"$indexes/$arch" 2>/dev/null || true
    versions_in "debian-security/dists/$suite-security" "$arch" >>"$indexes/$arch" 2>/dev/null ||
        true
done
# in_archive ARCH PACKAGE: whether the release's archive has PACKAGE for ARCH.
in_archive() { grep -q "^$2 " "$indexes/$1"; }
# newest ARCH PACKAGE: the newest version of PACKAGE for ARCH, which apt installs.
newest() {
    local version newest=
    while read -r version; do
        if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
            newest=$version
        fi
    done < <(sed -n "s/^$2 //p" "$indexes/$1")
    echo "$newest"
}

echo "scripts/package-every-architecture.sh: Debian $release ($suite), from $build_arch;" \
    "every step's output is in build/logs"
results=()
failed=0
for arch in "${architectures[@]}"; do
    packages=build/package/debian-$release-$arch
    if ! in_archive "$arch" qt6-base-dev; then
        results+=("$arch: skipped, Debian $release has no Qt 6 for $arch")
        continue
    fi
    if [ "$arch" != "$build_arch" ] && ! in_archive "$build_arch" "crossbuild-essential-$arch"; then
        results+=("$arch: skipped, Debian $release has no cross toolchain for $arch on $build_arch")
        continue
    fi
    # The C library of both architectures goes into a cross build's system, where the two
    # must be of one version: a security update built for one and not yet for the other
    # keeps the cross toolchain out for now.
    if [ "$(newest "$arch" libc6)" != "$(newest "$build_arch" libc6)" ]; then
        reason="Debian $release has libc6 $(newest "$arch" libc6) for $arch and"
        reason+=" $(newest "$build_arch" libc6) for $build_arch, and a cross build needs one"
        results+=("$arch: skipped for now, $reason")
        continue
    fi
    if step "$arch: build the packages, with their tests" \
        scripts/build-package.sh --release "$release" --arch "$arch" &&
        step "$arch: lintian" lintian_check "$packages" &&
        step "$arch: install, start, remove and purge it" \
            install_remove_purge_in_fresh_system "$suite" "$arch" "$packages"/lanwake_*_"$arch".deb
    then
        tests=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' \
            "build/logs/build-package-$release-$arch.log")
        results+=("$arch: passed, ${tests:-no} build tests; $(cd "$packages" &&
            sha256sum lanwake_*_"$arch".deb)")
    else
        results+=("$arch: FAILED (the step above)")
        failed=1
    fi
done
echo "scripts/package-every-architecture.sh: Debian $release ($suite):"
printf '  %s\n' "${results[@]}"
exit "$failed"
