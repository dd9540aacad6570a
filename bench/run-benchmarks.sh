#!/usr/bin/env bash
# Builds the bench preset (release with the benchmarks) and runs the benchmarks inside a
# private network namespace, with their repetitions interleaved, then prints the medians
# side by side as ratios: parsing and layout against a plain table-driven version, and
# one send against the bare system calls it makes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test "$0"
cmake --preset bench >/dev/null
cmake --build --preset bench --target wake_bench
results=build/bench/bench/wake_bench.json
tests/harness/in-test-network.sh build/bench/bench/wake_bench --benchmark_repetitions=9 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json, sys
medians = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
def compare(what, ours, floor, goal):
    if ours in medians and floor in medians:
        ratio = medians[ours] / medians[floor]
        print(f"{what}: {medians[ours]:.1f} ns against {medians[floor]:.1f} ns, "
              f"ratio {ratio:.2f} ({goal})")
print()
compare("parse + build", "BM_ParseAndBuild", "BM_PlainParseAndBuild",
        "goal: at most 1.0, aim 0.6")
compare("one send", "BM_SendWakePacket", "BM_RawSystemCalls", "goal: about 1.0")
PY
