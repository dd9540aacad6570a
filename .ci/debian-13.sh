#!/usr/bin/env bash
# What .ci/run runs in its fresh Debian 13 system: the suite and the packages for amd64
# and the s390x tests; then side by side, each line marked, arm64's and armhf's suites and
# packages and riscv64's packages.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/test
scripts/package
scripts/test --arch s390x
# Installed before the runs side by side: two dpkg --add-architecture at once break each other.
for purpose in package emulation cross-arm64 cross-armhf; do
    scripts/install-deps.sh "$purpose" "$0"
done
marked() {
    local mark=$1
    shift
    "$@" 2>&1 | sed -u "s/^/[$mark] /"
    return "${PIPESTATUS[0]}"
}
marked arm64 bash -c 'scripts/test --arch arm64 && scripts/package --arch arm64' &
arm64=$!
# armhf's piuparts, under emulation too, would keep the run over the hour beside arm64's.
marked armhf bash -c 'scripts/test --arch armhf && scripts/package --arch armhf --no-piuparts' &
armhf=$!
marked riscv64 scripts/package --arch riscv64 --build-only &
riscv64=$!
status=0
for run in "$arm64" "$armhf" "$riscv64"; do
    wait "$run" || status=1
done
exit "$status"
