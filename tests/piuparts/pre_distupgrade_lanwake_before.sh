#!/bin/sh
# Before piuparts upgrades its system to the next release: which lanwake is installed.
dpkg-query --show --showformat='${Version}\n' lanwake >/tmp/lanwake-before-upgrade 2>/dev/null ||
    { rm -f /tmp/lanwake-before-upgrade; exit 0; }
echo "before the upgrade to $PIUPARTS_DISTRIBUTION_NEXT: lanwake $(cat /tmp/lanwake-before-upgrade)"
