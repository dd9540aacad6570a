#!/usr/bin/env bash
# Installs the Debian packages that one of the scripts needs, when any is missing:
#   scripts/install-deps.sh PURPOSE [COMMAND]
# where PURPOSE is
#   run         building and running lanwake (scripts/run)
#   test        and the tests, benchmarks, fuzzer and clang-tidy (scripts/test, bench/)
#   package     building the Debian package with sbuild in fresh Debian systems, and
#               checking it (scripts/package, build-package.sh, check-reproducible.sh)
#   emulation   running programs of another architecture (a package or tests for arm64)
#   cross-arm64, cross-armhf, cross-riscv64, cross-s390x
#               building the tests for another architecture and running them under
#               emulation (scripts/test --arch); adds the architecture to dpkg's first
#   windows     building the Windows programs and their installers with MinGW-w64 and
#               wixl, and running their tests under Wine (scripts/test --windows)
#   windows-package
#               and signing the release and building it again (scripts/package --windows)
#   screenshot  and taking the README's screenshot (scripts/screenshot.sh)
#   container   making a fresh Debian system and running in it (scripts/in-debian.sh)
#   desktop-labwc, desktop-weston, desktop-kwin, desktop-mutter
#               and that compositor, nested in Xvfb (tests/accessibility/box_keyboard_test.sh)
# and COMMAND is the command the user ran, which messages name.
# Installing needs root, or sudo. It says in one line what it installs, or why it cannot;
# apt-get's output goes to build/logs/install-deps-PURPOSE.log, and is shown only when it
# fails. While another package manager holds the lock (as unattended upgrades do after a
# boot), apt-get waits for it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Desktop icon themes draw the warning sign and the boxes' icons in SVG. Debian 13 moved
# Qt's SVG plugins out of the library into a package of their own.
# Debian 12 has no labwc, the compositor of Raspberry Pi OS's desktop, whose keyboard after
# a click the tests check where it is.
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
    svg_plugins=libqt6svg6
    labwc=()
else
    svg_plugins=qt6-svg-plugins
    labwc=(labwc)
fi
# What building the program takes is debian/control's Build-Depends: apt-get build-dep
# reads them there (build-essential with them; GoogleTest only for the tests). Running
# it takes the plugins that draw its icons and speak Wayland.
run=("$svg_plugins" qt6-wayland)
test=(
    pkg-config qt6-base-private-dev libbenchmark-dev clang libclang-rt-dev clang-tidy python3
    python3-pyelftools python3-pefile iproute2 util-linux procps locales libc-l10n
    xvfb x11-xserver-utils weston dbus at-spi2-core python3-gi gir1.2-atspi-2.0 libxcb1-dev
    orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins
    espeak-ng pulseaudio openbox xdotool "${labwc[@]}"
)
# Fresh systems are made as root, or in a user namespace of the user's subordinate ids,
# which newuidmap (uidmap) maps.
# sbuild brings up the loopback of its build's network with ip (iproute2).
package=(
    mmdebstrap uidmap arch-test dpkg-dev sbuild iproute2 blhc desktop-file-utils appstream
    lintian man-db diffoscope-minimal piuparts curl xz-utils python3-pyelftools python3-pefile
)
emulation=(qemu-user-static arch-test)
# Tests built for another architecture with Debian's cross toolchain, which run under
# emulation (scripts/test --arch ARCH), need its libraries beside this machine's own.
# For s390x, the address, packet and sending tests alone; for the others, the window too.
cross_s390x=(crossbuild-essential-s390x libgtest-dev:s390x "${emulation[@]}")
cross_libraries=(
    qt6-base-dev qt6-base-private-dev libgl-dev libxcb1-dev libgtest-dev pkgconf "$svg_plugins"
    qt6-wayland
)
# GoogleTest's sources, built with the cross compiler; Wine; the display, window manager
# and keys of the tests that drive the program from outside.
# wixl builds the installers, msitools mends and reads them, dpkg-dev reads the changelog.
windows=(
    cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine
    wine64 xvfb openbox x11-utils xdotool python3 python3-pefile python3-pyelftools iproute2
    util-linux procps wixl msitools python3-olefile dpkg-dev
)
# osslsigncode signs; reprotest builds twice under other conditions, faketime later, and
# diffoscope shows where two builds differ.
windows_package=(osslsigncode openssl reprotest faketime diffoscope-minimal locales)
screenshot=(xvfb imagemagick)
container=(mmdebstrap bubblewrap arch-test)
desktop=(xvfb xdotool dbus python3 iproute2 util-linux)

usage="usage: $0 run|test|package|emulation|cross-ARCH|windows|windows-package|screenshot|container|desktop-COMPOSITOR [COMMAND]"
purpose=${1:-}
foreign=
case $purpose in
    run) packages=("${run[@]}") ;;
    test) packages=("${run[@]}" "${test[@]}") ;;
    package) packages=("${package[@]}") ;;
    emulation) packages=("${emulation[@]}") ;;
    cross-s390x) packages=("${cross_s390x[@]}") foreign=s390x ;;
    cross-arm64 | cross-armhf | cross-riscv64)
        foreign=${purpose#cross-}
        packages=(crossbuild-essential-"$foreign" "${cross_libraries[@]/%/:$foreign}"
            "${emulation[@]}")
        ;;
    windows) packages=("${windows[@]}") ;;
    windows-package) packages=("${windows[@]}" "${windows_package[@]}") ;;
    screenshot) packages=("${run[@]}" "${screenshot[@]}") ;;
    container) packages=("${container[@]}") ;;
    desktop-labwc | desktop-weston | desktop-mutter)
        packages=("${run[@]}" "${desktop[@]}" "${purpose#desktop-}")
        ;;
    desktop-kwin) packages=("${run[@]}" "${desktop[@]}" kwin-wayland) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
command=${2:-$0 $purpose}
# The purposes that build the program take its build dependencies; the tests', every one.
case $purpose in
    test) build_dep=(--) ;;
    run | screenshot | desktop-*) build_dep=(-P nocheck) ;;
    *) build_dep=() ;;
esac

missing=()
for name in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$name")
    fi
done
# What the build dependencies lack, as apt-get would install it; all of them where apt
# cannot tell yet (a system whose package lists were never fetched).
build_dep_missing=()
if [ ${#build_dep[@]} -gt 0 ]; then
    if simulated=$(apt-get -s -q build-dep "${build_dep[@]}" ./ 2>/dev/null); then
        mapfile -t build_dep_missing < <(sed -n 's/^Inst \([^ ]*\) .*/\1/p' <<<"$simulated")
    else
        build_dep_missing=("the Build-Depends of debian/control")
    fi
fi
# sbuild builds in a user namespace of the subordinate ids that Debian gives every user
# it creates, and root none: root gets the next 65536 free ones, once.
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
    # Asked once, before apt-get runs: what sudo says when it will not is in English, and
    # tells a password it did not take from a user it may not run apt-get for.
    # shellcheck disable=SC1007,SC2024 # LANGUAGE empty; the log is the user's own
    if ! LC_ALL=C LANGUAGE= "${as_root[@]}" -v 2>>"$log" ||
        ! LC_ALL=C LANGUAGE= sudo -n -l apt-get >>"$log" 2>&1; then
        if grep -q "incorrect password attempt" "$log"; then
            echo "install-deps: sudo did not take the password; run $command again to try" \
                "once more" >&2
        elif grep -q '"no new privileges" flag' "$log"; then
            echo "install-deps: sudo cannot run here: this process may not gain privileges" \
                "(the \"no new privileges\" flag, as some containers set it); run $command as" \
                "root, or outside the container" >&2
        elif grep -q "a terminal is required" "$log"; then
            echo "install-deps: sudo asks for a password, and there is no terminal to ask" \
                "in; run $command in a terminal" >&2
        else
            echo "install-deps: sudo does not let $(id -un) install packages; ask an" \
                "administrator to install $what, or run $command as root" >&2
        fi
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
# The variable goes on sudo's command line: sudo does not pass the environment on. While
# another package manager holds apt's or dpkg's lock (as unattended upgrades do after a
# boot), apt-get waits for it, for up to 10 minutes.
apt_get() {
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 \
        "$@" >>"$log" 2>&1
}
installs() {
    apt_get update || return 1
    if [ ${#build_dep_missing[@]} -gt 0 ]; then
        apt_get build-dep --no-install-recommends "${build_dep[@]}" ./ || return 1
    fi
    [ ${#missing[@]} -eq 0 ] || apt_get install --no-install-recommends "${missing[@]}"
}
if ! installs; then
    cat "$log" >&2
    echo "install-deps: apt-get failed; its output is above and in $log" >&2
    exit 1
fi
