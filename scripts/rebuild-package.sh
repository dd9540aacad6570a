#!/usr/bin/env bash
# Builds lanwake's packages again from the record of an earlier build, and shows whether
# the bytes are the same:
#   scripts/rebuild-package.sh [--vary] [--snapshot [TIME]] [--out DIR] lanwake_1.0.0_amd64.buildinfo
#
# The source package (lanwake_1.0.0.dsc and its .tar.xz) must lie beside the .buildinfo,
# as scripts/build-package.sh leaves them; its checksum must be the one recorded. The
# rebuild builds the binary packages from it in a fresh Debian system that holds exactly
# the versions of packages that the .buildinfo records, and compares each with the one
# recorded. It ends with 0 only when all are the same, byte for byte.
#
# Debian's archive keeps only the current version of each package. Once one that the
# build had is gone (after a security update, or a point release), --snapshot takes the
# packages from Debian's snapshot archive (snapshot.debian.org) as it stood at TIME
# (YYYYMMDDTHHMMSSZ, in UTC), by default the build's date.
#
# --vary rebuilds under other conditions than scripts/build-package.sh: in a folder with a
# space in its name, on the other kind of file system (a tmpfs or a disk), as an
# unprivileged user under umask 077, in another time zone, locale and host name, and
# later, from files written afresh. scripts/check-reproducible.sh uses it.
#
# The files land in DIR, by default build/package/rebuilt-RELEASE-ARCH; the output in
# build/logs/rebuild-package-RELEASE-ARCH.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

usage="usage: $0 [--vary] [--snapshot [TIME]] [--out DIR] FILE.buildinfo"
vary=false
snapshot=
out=
buildinfo=
while [ $# -gt 0 ]; do
    case $1 in
        --vary) vary=true; shift ;;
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

# field NAME: the value of a field of the .buildinfo, its continuation lines included.
field() {
    awk -v name="$1" '
        $0 ~ "^" name ":" { found = 1; sub("^" name ": ?", ""); if ($0 != "") print; next }
        found && /^ / { sub("^ ", ""); print; next }
        { found = 0 }' "$buildinfo"
}

host_arch=$(field Architecture | tr ' ' '\n' | grep -v -x -e source -e all)
build_arch=$(field Build-Architecture)
base_files=$(field Installed-Build-Depends | sed -n 's/^base-files (= \([^)]*\)).*/\1/p')
case ${base_files%%.*} in
    12 | 13) release=${base_files%%.*} ;;
    *) release=testing ;;
esac
suite=$(debian_suite "$release")
if [ "$snapshot" = build-date ]; then
    snapshot=$(date -u -d "$(field Build-Date)" +%Y%m%dT%H%M%SZ)
fi
if [ "$build_arch" != "$(dpkg --print-architecture)" ]; then
    echo "rebuild-package: $buildinfo was built on $build_arch; rebuild it on $build_arch" >&2
    exit 1
fi

# The source package, as recorded.
dsc=$(field Checksums-Sha256 | awk '$3 ~ /\.dsc$/ { print $3 }')
(cd "$folder" && field Checksums-Sha256 | awk '$3 ~ /\.dsc$/ { print $1 "  " $3 }' |
    sha256sum --check --quiet) || {
    echo "rebuild-package: $folder/$dsc is missing, or not the source package recorded" >&2
    exit 1
}
tarball=$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \(.*\.tar\..*\)$/\1/p' "$folder/$dsc")

out=${out:-build/package/rebuilt-$release-$host_arch}
log=build/logs/rebuild-package-$release-$host_arch.log
mkdir -p build/logs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$folder/$dsc" "$folder/$tarball" "$work"

# Every package at the version recorded, whatever the archive offers beside it.
field Installed-Build-Depends | sed -n 's/^\([^ ]*\) (= \([^)]*\)).*/\1 \2/p' |
    while read -r package version; do
        printf 'Package: %s\nPin: version %s\nPin-Priority: 1001\n\n' "$package" "$version"
    done >"$work/recorded-versions"

architectures=$build_arch
build="/build/$dsc"
if [ "$host_arch" != "$build_arch" ]; then
    architectures+=,$host_arch
    build="--host-arch $host_arch $build"
fi
varied=()
tmp_dir=${TMPDIR:-/tmp}
if $vary; then
    build="--vary $build"
    varied=(--include=locales)
    # The system on the other kind of file system than a plain build's.
    if [ "$(stat --file-system --format=%T "$tmp_dir")" = tmpfs ]; then
        tmp_dir=/var/tmp
    else
        tmp_dir=/dev/shm
    fi
fi

echo "rebuild-package: rebuilding $dsc for Debian $release ($suite) $host_arch in a fresh" \
    "system of the versions recorded${snapshot:+, from the snapshot archive at $snapshot};" \
    "its output is in $log"
TMPDIR=$tmp_dir build_in_debian_system "$suite" "$architectures" "$snapshot" "$out" "$log" \
    "$build" "${varied[@]}" --setup-hook="copy-in $work/recorded-versions /etc/apt/preferences.d" \
    --customize-hook="copy-in $work/$dsc $work/$tarball /build"

# The packages the rebuild had, against those recorded.
recorded_packages() {
    awk '/^Installed-Build-Depends:/ { found = 1; next } found && /^ / { print; next }
        { found = 0 }' "$1" | sed 's/^ //; s/,$//'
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
done < <(field Checksums-Sha256)
$same
