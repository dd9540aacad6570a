#!/usr/bin/env bash
# What .ci/run runs in its fresh Debian 13 system, from the project's copy there: the
# suite and the packages for amd64 and the s390x tests, then, side by side, the suite
# and the packages for arm64 and for armhf, and the riscv64 packages. Each line of the
# three runs side by side is marked with its architecture.
#   .ci/debian-13.sh [--after-a-line]
# With --after-a-line it installs what the suite needs, as scripts/test would first, and
# then waits for a line on its standard input: .ci/run makes this system and fills it
# while its own runs go on, and lets these start once those have ended, as two suites at
# once would each take longer.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --after-a-line ]; then
    scripts/install-deps.sh test "$0" </dev/null
    if ! read -r _; then
        echo ".ci/debian-13.sh: the line to start never came: the runs it waited for failed" >&2
        exit 1
    fi
    exec </dev/null
fi

scripts/test
scripts/package
scripts/test --arch s390x

# Installed once, before the runs that need them start side by side: two dpkg
# --add-architecture at once break each other.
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
# armhf's packages go through all but piuparts, whose steps under emulation arm64's run
# takes: with it, the two side by side would keep the run over the hour.
marked armhf bash -c 'scripts/test --arch armhf && scripts/package --arch armhf --no-piuparts' &
armhf=$!
marked riscv64 scripts/build-package.sh --arch riscv64 &
riscv64=$!
status=0
for run in "$arm64" "$armhf" "$riscv64"; do
    wait "$run" || status=1
done
exit "$status"
