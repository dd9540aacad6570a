#!/bin/sh
# Run by piuparts inside its system, before it upgrades the system to the next release:
# notes which lanwake is installed, if any.
dpkg-query --show --showformat='${Version}\n' lanwake >/tmp/lanwake-before-upgrade 2>/dev/null ||
    rm -f /tmp/lanwake-before-upgrade
[ -e /tmp/lanwake-before-upgrade ] || exit 0
echo "before the upgrade to $PIUPARTS_DISTRIBUTION_NEXT: lanwake $(cat /tmp/lanwake-before-upgrade)"
