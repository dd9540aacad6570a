#!/usr/bin/env bash
# piuparts' upgrade test between releases, as root: the Debian 12 package installed in a
# fresh Debian 12 system, the system upgraded to Debian 13 (apt-get dist-upgrade), lanwake
# kept and starting, the Debian 13 package installed over it, and nothing left once purged:
#   scripts/check-upgrade.sh [--arch ARCH]
# It builds whichever package is not yet in build/package; its log is
# build/logs/check-upgrade-ARCH.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

arch=$(dpkg --print-architecture)
if [ $# -gt 0 ]; then
    if [ "$1" != --arch ] || [ $# -ne 2 ]; then echo "usage: $0 [--arch ARCH]" >&2; exit 2; fi
    arch=$2
fi
[ "$(id -u)" -eq 0 ] || { echo "check-upgrade: piuparts needs root; run $0 as root" >&2; exit 1; }
scripts/install-deps.sh package "$0"
for release in 12 13; do
    compgen -G "build/package/debian-$release-$arch/lanwake_*_$arch.deb" >/dev/null ||
        build_packages "$release" "$arch" >&2
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/package/debian-12-"$arch"/lanwake_*_"$arch".deb "$work"
(cd "$work" && dpkg-scanpackages . >Packages)
new=$(echo build/package/debian-13-"$arch"/lanwake_*_"$arch".deb)
log=build/logs/check-upgrade-$arch.log
echo "check-upgrade: $(basename "$work"/*.deb) on Debian 12, upgraded to Debian 13, then" \
    "$(basename "$new"); piuparts' output is in $log"
status=0
run_piuparts bookworm "$arch" "$new" --distribution=trixie --bindmount="$work" \
    --extra-repo="deb [trusted=yes] file://$work ./" >"$log" 2>&1 || status=$?
grep -E "lanwake [^ ]* on [a-z]+ starts|sorts (below|above)|ended by itself|upgrade (to|from)|did not keep|(PASS|FAIL):" \
    "$log" | sed 's/^ *[0-9.m]*s [A-Z]*: *//; s/^/  /' | uniq
exit "$status"
