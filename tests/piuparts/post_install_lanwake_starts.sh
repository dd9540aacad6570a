#!/bin/sh
# After each install: lanwake starts, offscreen in a network of its own, and still runs 3 s on.
version=$(dpkg-query --show --showformat='${Version}' lanwake)
rm -rf /tmp/lanwake-runtime && mkdir -m 700 /tmp/lanwake-runtime
status=0
unshare --net env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/lanwake-runtime \
    timeout 3 lanwake || status=$?
rm -rf /tmp/lanwake-runtime
if [ "$status" -ne 124 ]; then
    echo "lanwake $version on $PIUPARTS_DISTRIBUTION ended by itself, with status $status"
    exit 1
fi
echo "lanwake $version on $PIUPARTS_DISTRIBUTION starts"
