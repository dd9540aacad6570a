#!/usr/bin/env bash
# Takes the README's screenshot of the window, in an X server of the tests' harness and a
# private network (nothing is sent: the window only opens).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
    scripts/install-deps.sh screenshot "$0"
    cmake --preset app >/dev/null
    cmake --build --preset app --target lanwake
    exec tests/harness/in-test-network.sh tests/harness/with-display.sh x11 "$0" --inside
fi
build/app/app/qt/lanwake &
lanwake=$!
trap 'kill $lanwake 2>/dev/null' EXIT
sleep 2
import -window root -crop 366x92+0+0 +repage docs/screenshot.png
echo "docs/screenshot.png"
