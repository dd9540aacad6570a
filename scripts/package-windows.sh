#!/usr/bin/env bash
# The Windows release: the windows_release target of both Windows builds, from the source
# archive, into build/package/windows, and its checks (README.md, "Builds and checks");
# signed with LANWAKE_SIGNING_KEY and LANWAKE_SIGNING_CERT (PEM files) when they are given.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.bash
source scripts/debian-packaging.bash

echo "scripts/package --windows: lanwake for Windows; every step's output is in build/logs"
scripts/install-deps.sh windows-package "scripts/package --windows"
version=$(dpkg-parsechangelog --show-field Version)
out=build/package/windows
work=build/package/windows-work
first=$work/first/lanwake
architectures=(x64 x86)

unpacked_source() { source_tarball "$work/source.tar" && tar -xf "$work/source.tar" -C "$work/first"; }

# release_build [CMAKE OPTIONS...]: the release's files of both, in an unpacked source archive.
release_build="for arch in ${architectures[*]}; do
    cmake --preset \"windows-\$arch\" -DLANWAKE_BUILD_TESTS=OFF \"\$@\" >/dev/null &&
    cmake --build --preset \"windows-\$arch\" || exit 1; done"

# build_release FOLDER [CMAKE OPTIONS...]: into FOLDER, laid out as build/package/windows.
build_release() {
    local folder=$1 arch
    shift
    (cd "$first" && sh -c "$release_build" release_build "$@")
    for arch in "${architectures[@]}"; do
        mkdir -p "$folder/$arch"
        cp "$first/build/windows-$arch"/release/lanwake.exe* "$folder/$arch"
        cp "$first/build/windows-$arch"/release/*.msi "$folder"
    done
}

# Not varied: the user and the order of files, which take sudo and disorderfs.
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

# signed_release KEY CERT FOLDER: the release built signed with the key into FOLDER, and
# each file verified against the certificate.
signed_release() {
    local file
    build_release "$3" -DLANWAKE_SIGNING_KEY="$(realpath "$1")" -DLANWAKE_SIGNING_CERT="$(realpath "$2")"
    for file in "$3"/*/lanwake.exe "$3"/*.msi; do
        osslsigncode verify -CAfile "$2" -in "$file"
    done
}

check_signing() {
    openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=lanwake signing check" \
        -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem"
    signed_release "$work/key.pem" "$work/cert.pem" "$work/signed"
}

check_install() {
    local arch
    for arch in "${architectures[@]}"; do
        tests/harness/in-wine.sh tests/win32/installer_test.py "$out/lanwake-$version-$arch.msi" \
            "$first/build/windows-$arch/upgrade/"*.msi
    done
}

# The record of the build, as a .buildinfo is a Debian package's.
write_record() {
    local arch
    echo "Format: 1.0"
    echo "Source: lanwake"
    echo "Version: $version"
    echo "Architecture: ${architectures[*]}"
    echo "Build-Origin: $(dpkg-vendor --query Vendor)"
    echo "Build-Architecture: $(dpkg --print-architecture)"
    echo "Build-Date: $(date -R)"
    echo "Source-Date-Epoch: $(dpkg-parsechangelog --show-field Timestamp)"
    echo "Source-Archive-Sha256: $(sha256sum "$work/source.tar" | cut -c1-64)"
    for arch in "${architectures[@]}"; do
        ninja -C "$first/build/windows-$arch" -t commands app/win32/lanwake.exe | awk -v arch="$arch" '
            / -c .*app\/win32\/main\.cpp/ && !compile { compile = " " $0 }
            { link = " " $0 }
            END { print "Compile-Command-" arch ":\n" compile "\nLink-Command-" arch ":\n" link }'
    done
    echo "Installed-Build-Depends:"
    dpkg-query -W -f ' ${Package} (= ${Version}),\n' base-files g++-mingw-w64-x86-64-posix \
        g++-mingw-w64-i686-posix gcc-mingw-w64-base binutils-mingw-w64-x86-64 \
        binutils-mingw-w64-i686 mingw-w64-common mingw-w64-x86-64-dev mingw-w64-i686-dev cmake \
        ninja-build wixl msitools faketime | sed '$ s/,$//'
    echo "Checksums-Sha256:"
    (cd "$out" && find . -type f ! -name '*.buildinfo' -printf '%P\n' | sort |
        while read -r file; do echo " $(sha256sum "$file" | cut -c1-64) $(stat -c %s "$file") $file"; done)
}

rm -rf "$work" "$out"
mkdir -p "$work/first" "$out"
step "windows: source archive" unpacked_source
step "windows: build" build_release "$out"
step_beside "windows: reprotest, the same bytes built again" build_twice_and_compare
step "windows: the programs are hardened" check_hardening
step "windows: signed and verified" check_signing
if [ -n "${LANWAKE_SIGNING_KEY:-}${LANWAKE_SIGNING_CERT:-}" ]; then
    step "windows: signed with the key given" signed_release \
        "${LANWAKE_SIGNING_KEY:?and LANWAKE_SIGNING_CERT}" \
        "${LANWAKE_SIGNING_CERT:?and LANWAKE_SIGNING_KEY}" "$out"
fi
step "windows: installed, upgraded and removed under Wine" check_install
steps_wait
write_record >"$out/lanwake_${version}_windows.buildinfo"
echo "scripts/package --windows: lanwake $version built and checked in $SECONDS s:"
list_checksums "$out"
