#!/usr/bin/env bash
# Shows that lanwake's Debian packages are reproducible: every copy of one commit gives
# the same source package, and the same binary packages when built under other conditions.
#   scripts/check-reproducible.sh FILE.buildinfo
# for a build of scripts/build-package.sh, with its source package beside it.
#   - The source: what dpkg-source packs into the source package, as this folder gives it
#     and as another copy of the project gives it: one in a folder with a space in its
#     name, on the other kind of file system (a tmpfs or a disk), its files written
#     afresh under another umask, and without git, as a source archive has it.
#   - The binary packages: reprotest, as Debian's Salsa CI runs it with its null back
#     end, in a fresh system holding the versions of packages the .buildinfo records,
#     builds them twice, the second time in another folder, environment, time zone,
#     locale, umask, home, PATH, kernel personality, number of CPUs and later in time, and
#     diffoscope compares the two; the first must also give the bytes recorded. In a
#     chroot reprotest cannot vary the host name (a chroot may not make a user namespace,
#     and Debian 12's sudo refuses reprotest's "sudo -h localhost"), the user (through sudo
#     too) or the order of files (disorderfs needs FUSE): those stay as they are.
# Where two differ, diffoscope shows how, in build/logs/package-differences-NAME.txt, for
# the .buildinfo lanwake_NAME.buildinfo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

buildinfo=${1:?usage: $0 FILE.buildinfo}
built=$(dirname "$buildinfo")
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

build_arch=$(buildinfo_field "$buildinfo" Build-Architecture)
host_arch=$(buildinfo_host_arch "$buildinfo")
dsc=$(buildinfo_dsc "$buildinfo")
recorded_versions "$buildinfo" >"$scratch/recorded-versions"
architectures=$build_arch cross=()
if [ "$host_arch" != "$build_arch" ]; then
    architectures+=,$host_arch
    cross=(--include="crossbuild-essential-$host_arch")
fi
cat >"$scratch/reprotest.sh" <<END
set -e
cd /build
dpkg-source --extract $dsc lanwake >/dev/null
apt-get build-dep --yes --host-architecture=$host_arch ./lanwake >/dev/null
export DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries
reprotest --verbosity=1 --vary=-user_group,-fileordering,-domain_host --min-cpus="\$(nproc)" \
    --store-dir=/build/out --build-command="dpkg-buildpackage --no-sign -b --host-arch=$host_arch" \
    lanwake '../*.deb' -- null
END
binaries_same=true
# shellcheck disable=SC2016 # the hooks' "$1" is mmdebstrap's to expand
make_debian_system "$(debian_suite "$(buildinfo_release "$buildinfo")")" "$architectures" \
    /dev/null "" --variant=buildd --include=reprotest,diffoscope-minimal,faketime,locales-all \
    "${cross[@]}" --setup-hook="copy-in $scratch/recorded-versions /etc/apt/preferences.d" \
    --customize-hook='mkdir "$1/build"' \
    --customize-hook="copy-in $built/$dsc $(echo "$built"/lanwake_*.tar.*) $scratch/reprotest.sh /build" \
    --customize-hook='chroot "$1" sh /build/reprotest.sh' \
    --customize-hook="sync-out /build/out $scratch/reprotest" || binaries_same=false
[ ! -f "$scratch/reprotest/experiment-1.diffoscope.out" ] ||
    cat "$scratch/reprotest/experiment-1.diffoscope.out" >>"$differences"
if $binaries_same; then
    for file in "$scratch/reprotest/control/"*.deb; do
        if cmp -s "$built/$(basename "$file")" "$file"; then
            echo "check-reproducible: built again, the same as recorded: $(basename "$file")"
        else
            binaries_same=false
            diffoscope --text - "$built/$(basename "$file")" "$file" >>"$differences" || true
        fi
    done
fi

if $source_same && $binaries_same; then
    exit 0
fi
echo "check-reproducible: diffoscope's headings, down to the files that differ:"
grep -E '^(│ )*(├──|---|\+\+\+) ' "$differences" | head -n 40
echo "(diffoscope's whole comparison is in $differences)"
exit 1
