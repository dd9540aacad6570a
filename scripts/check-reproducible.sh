#!/usr/bin/env bash
# Builds the packages of a .buildinfo again from the source package beside it, in a fresh
# system of the versions recorded, twice (reprotest, the second time varied), and shows the
# bytes the same as recorded; and the source the same from another copy of the project
# (README.md, "Checking a package against its source"):
#   scripts/check-reproducible.sh [--snapshot YYYYMMDDTHHMMSSZ] FILE.buildinfo
# In a chroot reprotest cannot vary the host name or the user (Debian 12's sudo refuses its
# "sudo -h localhost"), nor the order of files (disorderfs needs FUSE).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

usage="usage: $0 [--snapshot YYYYMMDDTHHMMSSZ] FILE.buildinfo"
snapshot=
if [ "${1:-}" = --snapshot ]; then
    snapshot=${2:?$usage}
    shift 2
fi
buildinfo=$(realpath "${1:?$usage}")
built=$(dirname "$buildinfo")
name=$(basename "$buildinfo" .buildinfo)
differences=build/logs/package-differences-${name#lanwake_}.txt
mkdir -p build/logs
: >"$differences"
elsewhere=/dev/shm
[ "$(stat --file-system --format=%T .)" != tmpfs ] || elsewhere=/var/tmp
scratch=$(mktemp -d -p "$elsewhere")
trap 'rm -rf "$scratch"' EXIT
same=true

# compare WHAT FILE AGAIN: says WHAT is the same when the two are, else keeps diffoscope's
# comparison for the report at the end.
compare() {
    if cmp -s "$2" "$3"; then
        echo "check-reproducible: $1"
    else
        same=false
        diffoscope --text - "$2" "$3" >>"$differences" || true
    fi
}

source_tarball "$scratch/here.tar"
copy="$scratch/another copy/of lanwake"
(
    if [ "$(umask)" = 0077 ]; then umask 022; else umask 077; fi
    mkdir -p "$copy"
    source_files | tar --create --null --files-from=- |
        tar --extract --touch --no-same-permissions --directory="$copy"
    cd "$copy" && source_tarball "$scratch/elsewhere.tar"
)
compare "the source from a copy in $elsewhere: the same" "$scratch/here.tar" "$scratch/elsewhere.tar"

# field NAME: a field of the .buildinfo, as dpkg reads it: one line for each of its lines.
field() {
    perl -MDpkg::Control -e '$c = Dpkg::Control->new(type => CTRL_FILE_BUILDINFO);
        $c->load($ARGV[0]); print $c->{$ARGV[1]}, "\n"' "$buildinfo" "$1"
}
build_arch=$(field Build-Architecture)
host_arch=$(field Architecture | tr ' ' '\n' | grep -vx -e source -e all)
read -r dsc_sha256 _ dsc < <(field Checksums-Sha256 | awk '$3 ~ /\.dsc$/') ||
    { echo "$buildinfo records no source package (.dsc) to build again" >&2; exit 1; }
base_files=$(field Installed-Build-Depends | sed -n 's/^base-files (= \([0-9]*\).*/\1/p')
case $base_files in 12 | 13) release=$base_files ;; *) release=testing ;; esac
field Installed-Build-Depends | sed -n 's/^\([^ ]*\) (= \([^)]*\)).*/\1 \2/p' >"$scratch/recorded"
awk '{ printf "Package: %s\nPin: version %s\nPin-Priority: 1001\n\n", $1, $2 }' \
    "$scratch/recorded" >"$scratch/recorded-versions"
architectures=$build_arch cross=()
[ "$host_arch" = "$build_arch" ] ||
    { architectures+=,$host_arch; cross=(--include="crossbuild-essential-$host_arch"); }
# The source package goes in from the scratch folder: mmdebstrap splits a hook's paths at
# spaces, which the project's folder may have.
mkdir "$scratch/source"
cp "$built/$dsc" "$built"/lanwake_*.tar.* "$scratch/source"
(cd "$scratch/source" && sha256sum --check --quiet <<<"$dsc_sha256  $dsc") ||
    { echo "$built/$dsc is not the source package recorded" >&2; exit 1; }
cat >"$scratch/reprotest.sh" <<END
set -e
cd /build
dpkg-source --extract $dsc lanwake >/dev/null
apt-get build-dep --yes --host-architecture=$host_arch ./lanwake >/dev/null
while read -r package version; do
    here=\$(dpkg-query -W -f '\${Version}' "\$package" 2>/dev/null) || here=none
    [ "\$here" = "\$version" ] || echo "recorded \$package \$version, here \$here"
done <recorded
# reprotest builds as the user these name, who outside the system may be one it lacks.
export DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries USER=root LOGNAME=root
reprotest --verbosity=1 --vary=-user_group,-fileordering,-domain_host --min-cpus="\$(nproc)" \
    --store-dir=/build/out --build-command="dpkg-buildpackage --no-sign -b --host-arch=$host_arch" \
    lanwake '../*.deb' -- null
END
# shellcheck disable=SC2016 # "$1" is mmdebstrap's to expand
make_debian_system "$(debian_suite "$release")" "$architectures" /dev/null "$snapshot" \
    --variant=buildd --include=reprotest,diffoscope-minimal,faketime,locales-all "${cross[@]}" \
    --setup-hook="copy-in $scratch/recorded-versions /etc/apt/preferences.d" \
    --customize-hook='mkdir "$1/build"' \
    --customize-hook="copy-in $(echo "$scratch"/source/*) $scratch/reprotest.sh $scratch/recorded \
        /build" \
    --customize-hook='chroot "$1" sh /build/reprotest.sh' \
    --customize-hook="sync-out /build/out $scratch/reprotest" || same=false
[ ! -f "$scratch/reprotest/experiment-1.diffoscope.out" ] ||
    cat "$scratch/reprotest/experiment-1.diffoscope.out" >>"$differences"
for file in "$scratch/reprotest/control/"*.deb; do
    deb=${file##*/}
    [ ! -e "$file" ] || compare "built again, the same as recorded: $deb" "$built/$deb" "$file"
done
$same && exit 0
echo "check-reproducible: diffoscope's headings, down to the files that differ:"
grep -E '^(│ )*(├──|---|\+\+\+) ' "$differences" | head -n 40
echo "(diffoscope's whole comparison is in $differences; \"recorded ..., here ...\" above names" \
    "a version Debian's archive no longer has: --snapshot takes it from its snapshot archive)"
exit 1
