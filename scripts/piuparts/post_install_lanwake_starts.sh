#!/bin/sh
# Run by piuparts inside its system, after each install of lanwake: the program starts,
# offscreen and in a network of its own, and is still running 3 s later.
set -e
version=$(dpkg-query --show --showformat='${Version}' lanwake)
mkdir -p /tmp/lanwake-runtime
chmod 700 /tmp/lanwake-runtime
status=0
unshare --net env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/lanwake-runtime \
    timeout 3 lanwake || status=$?
rm -rf /tmp/lanwake-runtime
if [ "$status" -ne 124 ]; then
    echo "lanwake $version on $PIUPARTS_DISTRIBUTION ended by itself, with status $status"
    exit 1
fi
echo "lanwake $version on $PIUPARTS_DISTRIBUTION starts"
