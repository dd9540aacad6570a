#!/usr/bin/env bash
# Runs a command of this project in a fresh Debian system, as on a new machine, as root:
#   scripts/in-debian.sh [--arch ARCH] 12|13|testing COMMAND...
# The system (mmdebstrap's minbase) and the project's copy, without build/, stay in
# build/debian-RELEASE[-ARCH] until the next run. It runs under bubblewrap, whose
# pivot_root, unlike a chroot, lets the tests make user namespaces; with this machine's
# network, which apt-get needs. Its device nodes stay usable and its /tmp on disk, for
# Debian 12's piuparts, which unpacks systems there; it mounts its own /proc whole, as
# sbuild may mount none beside bubblewrap's covered one ("Mount too revealing").
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.bash
source scripts/debian-packaging.bash

usage="usage: $0 [--arch ARCH] 12|13|testing COMMAND..."
arch=$(dpkg --print-architecture)
if [ "${1:-}" = --arch ]; then
    arch=${2:?$usage}
    shift 2
fi
release=${1:?$usage}
shift
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
suite=$(debian_suite "$release") || { echo "$usage" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
    echo "in-debian: making and running a Debian system takes root; run $0 as root" >&2
    exit 1
fi

scripts/install-deps.sh container "$0"
name=debian-$release
[ "$arch" = "$(dpkg --print-architecture)" ] || name+=-$arch
system=build/$name
rm -rf "$system"
mkdir -p "$system"
echo "in-debian: a fresh Debian $release ($suite) $arch system in $system"
step "$name: mmdebstrap" make_debian_system "$suite" "$arch" "$system/root" "" --variant=minbase \
    --include=ca-certificates,git
cp /etc/resolv.conf "$system/root/etc/resolv.conf"
# As Debian's installer writes it, which mmdebstrap does not: without it, the host name is
# looked up in DNS, which waits 10 s in a test's private network (Wine, at every start).
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$suite" >"$system/root/etc/hosts"

# As a fresh clone: everything but the build folder.
mkdir "$system/root/root/lanwake"
tar -c --exclude=./build . | tar -x -C "$system/root/root/lanwake"

echo "in-debian: running $* in it"
exec bwrap --dev-bind "$system/root" / --dev-bind /dev /dev --bind /sys /sys \
    --tmpfs /run --unshare-pid --unshare-uts --unshare-ipc --hostname "$suite" \
    --die-with-parent --chdir /root/lanwake --clearenv \
    --setenv HOME /root --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    --setenv LANG C.UTF-8 --setenv CI "${CI:-}" \
    --setenv LANWAKE_FUZZ_SECONDS "${LANWAKE_FUZZ_SECONDS:-60}" \
    sh -c 'mount -t proc proc /proc && exec "$@"' in-debian "$@"
