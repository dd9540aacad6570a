#!/bin/bash
# Runs inside the fresh Debian system that scripts/build-package.sh and
# scripts/rebuild-package.sh make, as its root:
#   build-inside [--host-arch ARCH] [--vary] SOURCE
# SOURCE is the source tree (a folder), from which dpkg-buildpackage builds the source
# package and the binary packages, or a source package (.dsc), which it unpacks and
# builds the binary packages of. Either is built in /build/lanwake, as every plain build
# is. Installs the build dependencies, then builds without network, into /build/out.
#
# --vary builds under other conditions than the plain build: in a folder with a space in
# its name, as an unprivileged user, under umask 077, in another time zone, locale and
# host name.
set -euo pipefail

host_arch=
vary=false
while [ $# -gt 1 ]; do
    case $1 in
        --host-arch) host_arch=$2; shift 2 ;;
        --vary) vary=true; shift ;;
        *) break ;;
    esac
done
source=${1:?usage: build-inside [--host-arch ARCH] [--vary] SOURCE}

tree=/build/lanwake
umask_of_build=022
environment=(LANG=C.UTF-8)
user=root
hostname=$(hostname)
if $vary; then
    tree="/build/another build/lanwake"
    umask_of_build=077
    # Estonian sorts letters unlike English ("z" comes right after "s"), which shows any
    # order that follows the locale.
    localedef --inputfile=et_EE --charmap=UTF-8 et_EE.UTF-8
    environment=(LANG=et_EE.UTF-8 LC_ALL=et_EE.UTF-8 TZ=GMT-14)
    user=builder
    hostname=lanwake-elsewhere
fi
build=full
if [ -f "$source" ]; then
    mkdir -p "$(dirname "$tree")"
    (umask "$umask_of_build" && dpkg-source --extract "$source" "$tree")
    build=binary
elif [ "$source" != "$tree" ]; then
    mkdir -p "$(dirname "$tree")"
    mv "$source" "$tree"
fi

apt-get build-dep --yes ${host_arch:+--host-architecture="$host_arch"} "$tree"
# The build's tests are programs of the package's architecture: in a cross build, they
# run under emulation (qemu-user, through the build machine's binfmt_misc).
[ -z "$host_arch" ] || environment+=(DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries)

if [ "$user" != root ]; then
    # Written in directly: Debian 13's minimal systems hold no useradd.
    echo "$user:x:900:900::/build:/bin/sh" >>/etc/passwd
    echo "$user:x:900:" >>/etc/group
    chown -R "$user:" /build
fi
# The build needs nothing from the network: everything is in the system by now.
# shellcheck disable=SC2016 # the inner shells expand their own arguments
unshare --net --uts sh -c 'hostname "$1" && shift && exec "$@"' - "$hostname" \
    setpriv --reuid="$user" --regid="$user" --init-groups \
    env --ignore-environment PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/build "${environment[@]}" \
    sh -c 'cd "$1" && umask "$2" && shift 2 && exec dpkg-buildpackage -us -uc -Jauto "$@"' - \
    "$tree" "$umask_of_build" --build="$build" ${host_arch:+--host-arch="$host_arch"}

mkdir /build/out
mv "$(dirname "$tree")"/lanwake*_* /build/out/
