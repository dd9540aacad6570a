#!/usr/bin/env bash
# Measures lanwake's start-up time and resident memory against a floor program that
# shows the same window with nothing behind it: medians of interleaved starts (21, or as
# many as given) under an X server of their own, inside the private test network.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test "$0"
cmake --preset bench >/dev/null
cmake --build --preset bench --target lanwake floor_window startup_measure
tests/harness/in-test-network.sh tests/harness/with-display.sh x11 build/bench/bench/startup_measure "${1:-21}" \
    build/bench/bench/floor_window build/bench/app/qt/lanwake
