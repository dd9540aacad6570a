#!/usr/bin/env bash
# Measures the window's repeat mode: the spacing of 30 ticks (or as many as given),
# start-up time and resident memory, inside the private test network.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test "$0"
cmake --preset bench >/dev/null
cmake --build --preset bench --target repeat_timing
tests/harness/in-test-network.sh build/bench/bench/repeat_timing "${1:-30}"
