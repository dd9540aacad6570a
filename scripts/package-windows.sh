#!/usr/bin/env bash
# Builds lanwake for Windows as it is released, and checks it as the Debian packages are
# checked (scripts/package --windows runs this). In build/package/windows, for 64-bit (x64)
# and 32-bit (x86) Windows:
#   x64/lanwake.exe, x86/lanwake.exe      the program, to run from anywhere: the C++
#                                          runtime linked in, only Windows' own DLLs used
#   x64/lanwake.exe.debug, x86/...        its debug information, for reading a crash
#   lanwake-VERSION-x64.msi, ...-x86.msi  the installer
#   lanwake_VERSION_windows.buildinfo     the record of the build: the toolchain's package
#                                          versions, the flags, the sources' hash, and the
#                                          files' sha256
# Each is built by the Windows builds' windows_release target (cmake/WindowsRelease.cmake)
# from the source archive of the Debian source package, in a folder of its own, with the
# time of the changelog's last entry in place of the clock. Then:
#   - reprotest builds them twice more, the second time under other conditions, and
#     diffoscope shows where they differ, if they do;
#   - each program's protections are read from the file (tests/hardening/hardening_test.py);
#   - a copy of the files is signed with a throwaway key and certificate of the check's
#     own, and osslsigncode verifies them; with LANWAKE_SIGNING_KEY and
#     LANWAKE_SIGNING_CERT (PEM files: the key, and the certificate with its chain) given,
#     the files themselves are signed with them, each installer holding the signed
#     program, and verified. The unsigned files are the ones compared for reproducibility;
#   - each installer installs, upgrades to the next version and uninstalls under Wine
#     (tests/win32/installer_test.py, as the test windows_installer runs it).
# It prints the files it made and their sha256. Each step's output is in build/logs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.bash
source scripts/debian-packaging.bash

echo "scripts/package --windows: lanwake for Windows; every step's output is in build/logs"
scripts/install-deps.sh windows-package "scripts/package --windows"
version=$(dpkg-parsechangelog --show-field Version)
epoch=$(dpkg-parsechangelog --show-field Timestamp)
out=build/package/windows
work=build/package/windows-work
architectures=(x64 x86)

# The release's files for each architecture, built in an unpacked source archive: the
# presets build the windows_release target with everything else.
release_build="for arch in ${architectures[*]}; do
    cmake --preset \"windows-\$arch\" -DLANWAKE_BUILD_TESTS=OFF >/dev/null &&
    cmake --build --preset \"windows-\$arch\" || exit 1; done"
first=$work/first/lanwake

# The release, into build/package/windows.
build_release() {
    local arch
    mkdir -p "$work/first"
    tar --extract --file="$work/source.tar" --directory="$work/first"
    (cd "$first" && sh -c "$release_build")
    for arch in "${architectures[@]}"; do
        mkdir -p "$out/$arch"
        cp "$first/build/windows-$arch"/release/lanwake.exe* "$out/$arch"
        cp "$first/build/windows-$arch"/release/*.msi "$out"
    done
}

# build_installer ARCH VERSION PROGRAM MSI: the installer of that version of the program.
build_installer() {
    scripts/windows/build_msi.py --arch "$1" --version "$2" --epoch "$epoch" . "$3" "$4"
}

# reprotest, as for the Debian packages: the release's files built twice more from the
# source archive, the second time in another folder, environment, time zone, locale,
# umask, home, PATH, kernel personality, number of CPUs and host name, and later, and
# diffoscope compares the two. (Nothing here runs the builds as another user or in
# another order of files: that takes sudo and disorderfs.)
build_twice_and_compare() {
    mkdir "$work/reprotest-source"
    tar --extract --file="$work/source.tar" --directory="$work/reprotest-source"
    reprotest --verbosity=1 --vary=-user_group,-fileordering --store-dir="$work/reprotest" \
        --build-command="$release_build" "$work/reprotest-source/lanwake" \
        'build/windows-*/release/*' -- null
}

check_hardening() {
    local arch
    for arch in "${architectures[@]}"; do
        tests/hardening/hardening_test.py "$out/$arch/lanwake.exe" "$out/$arch/lanwake.exe.debug"
    done
}

# sign_and_verify KEY CERT FILE: signs the file in place with the key, without a
# timestamp (no timestamping server is reachable from a build), and verifies it against
# the certificate (with the chain that issued it, for a real one).
sign_and_verify() {
    local key=$1 cert=$2 file=$3
    osslsigncode sign -key "$key" -certs "$cert" -n lanwake \
        -i https://github.com/lanwake/lanwake -in "$file" -out "$file.signed"
    mv "$file.signed" "$file"
    osslsigncode verify -CAfile "$cert" -in "$file"
}

# sign_release KEY CERT FOLDER: the programs in FOLDER (laid out as build/package/windows)
# signed, each installer made anew around its signed program, and the installers signed.
sign_release() {
    local key=$1 cert=$2 folder=$3 arch
    for arch in "${architectures[@]}"; do
        sign_and_verify "$key" "$cert" "$folder/$arch/lanwake.exe"
        build_installer "$arch" "$version" "$folder/$arch/lanwake.exe" \
            "$folder/lanwake-$version-$arch.msi"
        sign_and_verify "$key" "$cert" "$folder/lanwake-$version-$arch.msi"
    done
}

# A throwaway key and a certificate for code signing, made for this check, and a copy of
# the release signed with them.
check_signing() {
    local keys
    keys=$(mktemp -d)
    openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=lanwake signing check" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/cert.pem"
    rm -rf "$work/signed"
    cp -r "$out" "$work/signed"
    sign_release "$keys/key.pem" "$keys/cert.pem" "$work/signed"
    rm -rf "$keys"
}

# The installers as the test windows_installer checks them, with the next version's that
# the first build made.
check_install() {
    local arch
    for arch in "${architectures[@]}"; do
        tests/harness/in-wine.sh tests/win32/installer_test.py "$out/lanwake-$version-$arch.msi" \
            "$first/build/windows-$arch/upgrade/"*.msi
    done
}

# The record of the build, as a .buildinfo is the Debian packages'.
write_record() {
    local record=$out/lanwake_${version}_windows.buildinfo arch package build
    {
        echo "Format: 1.0"
        echo "Source: lanwake"
        echo "Version: $version"
        echo "Architecture: ${architectures[*]}"
        echo "Build-Origin: $(. /etc/os-release && echo "$PRETTY_NAME")"
        echo "Build-Architecture: $(dpkg --print-architecture)"
        echo "Build-Date: $(date -R)"
        echo "Source-Date-Epoch: $epoch"
        echo "Source-Archive-Sha256: $(sha256sum "$work/source.tar" | cut -c1-64)"
        for arch in "${architectures[@]}"; do
            build=$first/build/windows-$arch
            echo "Compile-Command-$arch:"
            python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])):
    if entry["file"].endswith("app/win32/main.cpp"):
        print(" " + entry["command"])' "$build/compile_commands.json"
            echo "Link-Command-$arch:"
            ninja -C "$build" -t commands app/win32/lanwake.exe | tail -n 1 | sed 's/^/ /'
        done
        echo "Installed-Build-Depends:"
        for package in "${windows_package_toolchain[@]}"; do
            dpkg-query -W -f ' ${Package} (= ${Version}),\n' "$package"
        done | sed '$ s/,$//'
        echo "Checksums-Sha256:"
        (cd "$out" && find . -type f ! -name '*.buildinfo' -printf '%P\n' | sort |
            while read -r file; do
                echo " $(sha256sum "$file" | cut -c1-64) $(stat -c %s "$file") $file"
            done)
    } >"$record"
}

# What the record names of the toolchain: what builds the programs and the installers.
windows_package_toolchain=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix gcc-mingw-w64-base
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 mingw-w64-common mingw-w64-x86-64-dev
    mingw-w64-i686-dev cmake ninja-build wixl msitools python3-olefile
)

rm -rf "$work" "$out"
mkdir -p "$work" "$out"
step "windows: source archive" source_tarball "$work/source.tar"
step "windows: build" build_release
step_beside "windows: reprotest, the same bytes built again" build_twice_and_compare
step "windows: the programs are hardened" check_hardening
step "windows: signed and verified" check_signing
if [ -n "${LANWAKE_SIGNING_KEY:-}" ] || [ -n "${LANWAKE_SIGNING_CERT:-}" ]; then
    step "windows: signed with the key given" sign_release \
        "${LANWAKE_SIGNING_KEY:?and LANWAKE_SIGNING_CERT}" \
        "${LANWAKE_SIGNING_CERT:?and LANWAKE_SIGNING_KEY}" "$out"
fi
step "windows: installed, upgraded and removed under Wine" check_install
steps_wait
write_record
echo "scripts/package --windows: lanwake $version built and checked in $SECONDS s:"
(cd "$out" && find . -type f -printf '%P\n' | sort | xargs sha256sum | sed 's/^/  /')
