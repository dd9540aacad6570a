#!/usr/bin/env bash
# Installs the Debian packages a script needs, when any is missing, with root or sudo:
#   scripts/install-deps.sh PURPOSE [COMMAND]   (COMMAND: what the user ran, for messages)
# It says in one line what it installs or why it cannot; apt-get's output goes to
# build/logs/install-deps-PURPOSE.log, shown if it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/debian-packaging.bash

# Icon themes draw the boxes' icons in SVG, whose Qt plugins Debian 13 moved into a package
# of their own. Debian 12 has no labwc.
svg_plugins=qt6-svg-plugins labwc=(labwc)
[ "$this_debian_release" != 12 ] || { svg_plugins=libqt6svg6; labwc=(); }
# Building takes debian/control's Build-Depends (apt-get build-dep; GoogleTest for the
# tests alone), a cross build those of the other architecture; running, the plugins that
# draw its icons and speak Wayland.
run=("$svg_plugins" qt6-wayland)
emulation=(qemu-user-static arch-test)
windows=(
    cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine
    wine64 xvfb openbox wmctrl xdotool python3 python3-pefile python3-pyelftools iproute2
    util-linux procps wixl msitools faketime dpkg-dev
)
# On a PC, Wine runs 32-bit Windows programs with its i386 half.
windows_foreign=''
if [ "$(dpkg --print-architecture)" = amd64 ]; then
    windows+=(wine32:i386) windows_foreign=i386
fi
purpose=${1:-}
foreign='' build_dep=()
case $purpose in
    run) packages=("${run[@]}") build_dep=(-P nocheck) ;;
    test) build_dep=(--)
        packages=("${run[@]}" pkg-config qt6-base-private-dev libbenchmark-dev clang
        libclang-rt-dev clang-tidy python3 python3-pyelftools python3-pefile iproute2 util-linux
        procps locales libc-l10n xvfb x11-xserver-utils weston dbus at-spi2-core python3-gi
        gir1.2-atspi-2.0 libxcb1-dev orca speech-dispatcher speech-dispatcher-espeak-ng
        speech-dispatcher-audio-plugins espeak-ng pulseaudio openbox xdotool "${labwc[@]}") ;;
    # uidmap maps a user's subordinate ids for fresh systems; sbuild's loopback takes ip.
    package) packages=(mmdebstrap uidmap arch-test dpkg-dev sbuild iproute2 blhc
        desktop-file-utils appstream lintian man-db diffoscope-minimal piuparts
        python3-pyelftools python3-pefile) ;;
    emulation) packages=("${emulation[@]}") ;;
    # The cross-built address, packet and sending tests alone for s390x; the window too else.
    cross-s390x) packages=(crossbuild-essential-s390x libgtest-dev:s390x "${emulation[@]}")
        foreign=s390x ;;
    cross-arm64 | cross-armhf | cross-riscv64)
        foreign=${purpose#cross-}
        build_dep=(--host-architecture="$foreign")
        packages=(crossbuild-essential-"$foreign" "${emulation[@]}")
        for name in qt6-base-private-dev libxcb1-dev pkgconf "${run[@]}"; do
            packages+=("$name:$foreign")
        done ;;
    windows) packages=("${windows[@]}") foreign=$windows_foreign ;;
    windows-package) packages=("${windows[@]}" osslsigncode openssl reprotest
        diffoscope-minimal locales) foreign=$windows_foreign ;;
    container) packages=(mmdebstrap bubblewrap arch-test) ;;
    desktop-labwc | desktop-weston | desktop-mutter | desktop-kwin)
        packages=("${run[@]}" xvfb xdotool dbus python3 iproute2 util-linux "${purpose#desktop-}")
        build_dep=(-P nocheck)
        [ "$purpose" != desktop-kwin ] || packages[-1]=kwin-wayland ;;
    *) echo "usage: $0 run|test|package|emulation|cross-ARCH|windows|windows-package|container|desktop-COMPOSITOR [COMMAND]" >&2
       exit 2 ;;
esac
command=${2:-$0 $purpose}

mapfile -t missing < <(for name in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed" || echo "$name"
done)
# All of the build dependencies where apt cannot tell yet (no package lists fetched).
build_dep_missing=()
if [ ${#build_dep[@]} -gt 0 ]; then
    if simulated=$(apt-get -s -q build-dep "${build_dep[@]}" ./ 2>/dev/null); then
        mapfile -t build_dep_missing < <(sed -n 's/^Inst \([^ ]*\) .*/\1/p' <<<"$simulated")
    else
        build_dep_missing=("the Build-Depends of debian/control")
    fi
fi
# sbuild builds in a user namespace of subordinate ids, which Debian gives every user it
# creates but root: root gets the next 65536 free ones, once.
if [ "$purpose" = package ] && [ "$(id -u)" -eq 0 ] && ! grep -qs '^root:' /etc/subuid; then
    first=$(cat /etc/subuid /etc/subgid 2>/dev/null | awk -F: 'BEGIN { next_free = 100000 }
        $2 + $3 > next_free { next_free = $2 + $3 } END { print next_free }')
    echo "install-deps: giving root the subordinate ids $first-$((first + 65535)), for sbuild"
    usermod --add-subuids "$first-$((first + 65535))" --add-subgids "$first-$((first + 65535))" root
fi
[ ${#missing[@]} -eq 0 ] && [ ${#build_dep_missing[@]} -eq 0 ] && exit 0

mkdir -p build/logs
log=build/logs/install-deps-$purpose.log
: >"$log"
names=("${build_dep_missing[@]}" "${missing[@]}")
what=${names[*]}
if [ "$(id -u)" -eq 0 ]; then
    as_root=(env)
elif command -v sudo >/dev/null; then
    as_root=(sudo -p "install-deps: sudo asks for %p's password to install $what: ")
    # Asked once, before apt-get: sudo's English tells a mistyped password from a refusal.
    # shellcheck disable=SC1007,SC2024 # LANGUAGE empty; the log is the user's own
    if ! LC_ALL=C LANGUAGE= "${as_root[@]}" -v 2>>"$log" ||
        ! LC_ALL=C LANGUAGE= sudo -n -l apt-get >>"$log" 2>&1; then
        case $(cat "$log") in
            *"incorrect password attempt"*)
                why="sudo did not take the password; run $command again to try once more" ;;
            *'"no new privileges" flag'*)
                why="sudo cannot run here: this process may not gain privileges (the \"no new"
                why+=" privileges\" flag, as some containers set it); run $command as root, or"
                why+=" outside the container" ;;
            *"a terminal is required"*)
                why="sudo asks for a password, and there is no terminal to ask in; run $command in a terminal" ;;
            *) why="sudo does not let $(id -un) install packages; ask an administrator to install $what, or run $command as root" ;;
        esac
        echo "install-deps: $why" >&2
        exit 1
    fi
else
    echo "install-deps: installing $what needs root or sudo, and neither is here" >&2
    exit 1
fi

if [ -n "$foreign" ] && ! dpkg --print-foreign-architectures | grep -q -x "$foreign"; then
    echo "install-deps: adding $foreign to the architectures whose packages this machine" \
        "installs (dpkg --add-architecture $foreign)"
    "${as_root[@]}" dpkg --add-architecture "$foreign"
fi
echo "install-deps: installing $what (a few minutes; apt-get's output is in $log)"
# The variable on sudo's command line, as sudo passes no environment on; while another
# package manager holds the lock (unattended upgrades after a boot), apt-get waits.
apt_get() {
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 \
        "$@" >>"$log" 2>&1
}
if ! apt_get update ||
    { [ ${#build_dep_missing[@]} -gt 0 ] && ! apt_get build-dep --no-install-recommends "${build_dep[@]}" ./; } ||
    { [ ${#missing[@]} -gt 0 ] && ! apt_get install --no-install-recommends "${missing[@]}"; }; then
    cat "$log" >&2
    echo "install-deps: apt-get failed; its output is above and in $log" >&2
    exit 1
fi
