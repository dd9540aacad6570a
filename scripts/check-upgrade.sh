#!/usr/bin/env bash
# Checks the upgrade of a Debian 12 system with lanwake to Debian 13, with piuparts'
# upgrade test between releases:
#   scripts/check-upgrade.sh [--arch ARCH]
# In a fresh Debian 12 system, piuparts installs the Debian 12 package with apt-get (from a
# repository of that package alone), upgrades the system to Debian 13 (the sources turned
# to trixie, then apt-get dist-upgrade, as Debian's release notes tell it), checks that
# the upgrade kept lanwake, then installs the Debian 13 package over it, and purges it;
# after every install, lanwake must start (scripts/piuparts). It compares the system at
# the end with the same system upgraded without lanwake: nothing of lanwake may be left.
#
# The packages are those in build/package/debian-12-ARCH and debian-13-ARCH, for this
# machine's architecture unless told; scripts/build-package.sh builds any that is missing.
# piuparts needs root (it makes device nodes and mounts file systems in its systems), and
# so does this check. The output is in build/logs/check-upgrade-ARCH.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

arch=$(dpkg --print-architecture)
if [ $# -gt 0 ]; then
    if [ "$1" != --arch ] || [ $# -ne 2 ]; then
        echo "usage: $0 [--arch ARCH]" >&2
        exit 2
    fi
    arch=$2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "check-upgrade: piuparts, which this check runs, needs root; run $0 as root" >&2
    exit 1
fi
scripts/install-deps.sh package "$0"

package_of() {
    local release=$1 packages=build/package/debian-$1-$arch
    if ! compgen -G "$packages/lanwake_*_$arch.deb" >/dev/null; then
        scripts/build-package.sh --release "$release" --arch "$arch" >&2
    fi
    echo "$packages"/lanwake_*_"$arch".deb
}
old=$(package_of 12)
new=$(package_of 13)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/repository"
cp "$old" "$work/repository"
(cd "$work/repository" && dpkg-scanpackages . >Packages)
log=build/logs/check-upgrade-$arch.log
mkdir -p build/logs
echo "check-upgrade: $(basename "$old") on Debian 12, upgraded to Debian 13, then" \
    "$(basename "$new"); piuparts' output is in $log"
make_debian_system bookworm "$arch" "$work/bookworm.tar.gz" "" --variant=minbase >"$log" 2>&1
status=0
piuparts --distribution=bookworm --distribution=trixie --arch="$arch" \
    --basetgz="$work/bookworm.tar.gz" --mirror=http://deb.debian.org/debian \
    --bindmount="$work/repository" --extra-repo="deb [trusted=yes] file://$work/repository ./" \
    "${piuparts_ignored[@]}" \
    --scriptsdir="$PWD/scripts/piuparts" "$new" >>"$log" 2>&1 || status=$?
# What became of lanwake on the way, and piuparts' verdict.
grep -E "lanwake [^ ]* on [a-z]+ starts|sorts (below|above)|ended by itself|upgrade (to|from)|did not keep|(PASS|FAIL):" \
    "$log" | sed 's/^ *[0-9.m]*s [A-Z]*: *//; s/^/  /' | uniq
exit "$status"
