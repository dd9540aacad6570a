#!/usr/bin/env bash
# Runs a command of this project in a fresh Debian system of another release or
# architecture, as on a new machine with nothing installed:
#   scripts/in-debian.sh [--arch ARCH] 12|13|testing COMMAND...
#   scripts/in-debian.sh 13 bash -c 'scripts/test && scripts/package'
#   scripts/in-debian.sh --arch arm64 13 scripts/run
# Each run makes the system anew from Debian's archive (mmdebstrap, the minimal variant:
# a few hundred packages, about half a minute; for another architecture, emulated, a few
# minutes), so nothing installed by an earlier run can stand in for an install step the
# scripts lack. The project is copied in as root's /root/lanwake, without its build
# folder; the system and the copy stay in build/debian-RELEASE[-ARCH] until the next run,
# so the logs of the run are in build/debian-RELEASE[-ARCH]/root/root/lanwake/build/logs.
#
# The system runs under bubblewrap, which switches to it with pivot_root and not chroot:
# inside a chroot the kernel refuses the user namespaces in which the tests run as
# nobody. It shares this machine's network, which apt-get needs; every test in it that
# sends makes a private network namespace of its own, as here. Making the system and
# running it take root. A system of another architecture runs under qemu-user, which
# this machine's binfmt_misc must have registered (see README.md). Debian 12's piuparts
# unpacks its systems, device nodes and all, under /tmp, and uses them, as root on a new
# machine may: the system is bound with its device nodes usable, and keeps its own /tmp
# on a disk (bubblewrap's own binds and tmpfs would not let them be opened; Debian 13's
# piuparts binds /dev instead). It also mounts its own /proc, whole: bubblewrap's covers
# some of its folders, and sbuild may then mount none in its user namespace ("Mount too
# revealing").
set -euo pipefail
cd "$(dirname "$0")/.."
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
mkdir -p "$system" build/logs
log=build/logs/$name-system.log
echo "in-debian: making a fresh Debian $release ($suite) $arch system in $system (log: $log)"
if ! make_debian_system "$suite" "$arch" "$system/root" "" --variant=minbase \
    --include=ca-certificates,git >"$log" 2>&1; then
    cat "$log" >&2
    echo "in-debian: mmdebstrap failed; its output is above and in $log" >&2
    exit 1
fi
cp /etc/resolv.conf "$system/root/etc/resolv.conf"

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
