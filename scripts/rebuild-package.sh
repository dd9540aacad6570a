#!/usr/bin/env bash
# Builds lanwake's packages again from the record of an earlier build, and shows whether
# the bytes are the same:
#   scripts/rebuild-package.sh [--snapshot [TIME]] [--out DIR] lanwake_1.0.0_amd64.buildinfo
#
# The source package (lanwake_1.0.0.dsc and its .tar.xz) must lie beside the .buildinfo,
# as scripts/build-package.sh leaves them; its checksum must be the one recorded. sbuild
# builds the binary packages from it in a fresh Debian system that holds exactly the
# versions of packages that the .buildinfo records, and each is compared with the one
# recorded. It ends with 0 only when all are the same, byte for byte.
#
# devscripts' debrebuild does this for packages of Debian's archive, and finds the
# versions in Debian's snapshot archive through metasnap.debian.net; lanwake is not in
# Debian's archive, and neither service need be reachable (from the machine this was
# written on, neither is). Debian's archive keeps only the current version of each
# package: once one that the build had is gone, --snapshot takes the packages from the
# snapshot archive (snapshot.debian.org) as it stood at TIME (YYYYMMDDTHHMMSSZ, in UTC),
# by default the build's date.
#
# The files land in DIR, by default build/package/rebuilt-RELEASE-ARCH; sbuild's log in
# build/logs/rebuild-package-RELEASE-ARCH.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

usage="usage: $0 [--snapshot [TIME]] [--out DIR] FILE.buildinfo"
snapshot=
out=
buildinfo=
while [ $# -gt 0 ]; do
    case $1 in
        --out) out=${2:?}; shift 2 ;;
        --snapshot)
            snapshot="build-date"
            if [[ ${2:-} =~ ^[0-9]{8}T[0-9]{6}Z$ ]]; then
                snapshot=$2
                shift
            fi
            shift
            ;;
        -*) echo "$usage" >&2; exit 2 ;;
        *) [ -z "$buildinfo" ] || { echo "$usage" >&2; exit 2; }; buildinfo=$1; shift ;;
    esac
done
[ -f "${buildinfo:-}" ] || { echo "$usage" >&2; exit 2; }
buildinfo=$(realpath "$buildinfo")
folder=$(dirname "$buildinfo")
host_arch=$(buildinfo_host_arch "$buildinfo")
build_arch=$(buildinfo_field "$buildinfo" Build-Architecture)
release=$(buildinfo_release "$buildinfo")
suite=$(debian_suite "$release")
if [ "$snapshot" = build-date ]; then
    snapshot=$(date -u -d "$(buildinfo_field "$buildinfo" Build-Date)" +%Y%m%dT%H%M%SZ)
fi
if [ "$build_arch" != "$(dpkg --print-architecture)" ]; then
    echo "rebuild-package: $buildinfo was built on $build_arch; rebuild it on $build_arch" >&2
    exit 1
fi
# The source package, as recorded.
dsc=$(buildinfo_dsc "$buildinfo")
(cd "$folder" && buildinfo_field "$buildinfo" Checksums-Sha256 |
    awk '$3 ~ /\.dsc$/ { print $1 "  " $3 }' | sha256sum --check --quiet) || {
    echo "rebuild-package: $folder/$dsc is missing, or not the source package recorded" >&2
    exit 1
}
out=${out:-build/package/rebuilt-$release-$host_arch}
log=build/logs/rebuild-package-$release-$host_arch.log
mkdir -p build/logs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
recorded_versions "$buildinfo" >"$work/recorded-versions"

echo "rebuild-package: rebuilding $dsc for Debian $release ($suite) $host_arch in a fresh" \
    "system of the versions recorded${snapshot:+, from the snapshot archive at $snapshot};" \
    "sbuild's log is in $log"
sbuild_in_fresh_system "$suite" "$host_arch" "$folder/$dsc" "$out" "$log" "$snapshot" \
    --setup-hook="copy-in $work/recorded-versions /etc/apt/preferences.d"
# The packages the rebuild had, against those recorded.
recorded_packages() {
    buildinfo_field "$1" Installed-Build-Depends | sed 's/,$//'
}
if ! diff <(recorded_packages "$buildinfo") <(recorded_packages "$out/$(basename "$buildinfo")") \
    >"$work/packages-differ"; then
    echo "rebuild-package: the rebuild had other versions than those recorded:" >&2
    grep '^[<>]' "$work/packages-differ" | sed 's/^</  recorded:/; s/^>/  rebuilt with:/' >&2
    echo "Debian's archive no longer has them; --snapshot takes them from its snapshot archive." >&2
    exit 1
fi
echo "rebuild-package: built from $dsc, the source package recorded; the packages recorded" \
    "and those rebuilt:"
same=true
while read -r sum _ file; do
    [[ $file == *.deb ]] || continue
    if [ -f "$out/$file" ] && [ "$(sha256sum <"$out/$file" | cut -d' ' -f1)" = "$sum" ]; then
        echo "  the same   $sum  $file"
    else
        echo "  DIFFERENT  $sum  $file"
        same=false
    fi
done < <(buildinfo_field "$buildinfo" Checksums-Sha256)
$same
