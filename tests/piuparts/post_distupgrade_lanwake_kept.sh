#!/bin/sh
# Once piuparts has upgraded its system: the lanwake installed before is still installed.
[ -e /tmp/lanwake-before-upgrade ] || exit 0
after=$(dpkg-query --show --showformat='${db:Status-Status} ${Version}' lanwake 2>/dev/null)
echo "after the upgrade from $PIUPARTS_DISTRIBUTION_PREV to $PIUPARTS_DISTRIBUTION, lanwake" \
    "$(cat /tmp/lanwake-before-upgrade) is: ${after:-gone}"
rm -f /tmp/lanwake-before-upgrade
case $after in
    "installed "*) ;;
    *) echo "the upgrade did not keep lanwake"; exit 1 ;;
esac
