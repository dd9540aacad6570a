#!/bin/sh
# Run by piuparts inside its system, once it has upgraded the system to the next release
# (apt-get dist-upgrade): the lanwake installed before is still installed, and says which.
[ -e /tmp/lanwake-before-upgrade ] || exit 0
before=$(cat /tmp/lanwake-before-upgrade)
rm -f /tmp/lanwake-before-upgrade
after=$(dpkg-query --show --showformat='${db:Status-Status} ${Version}' lanwake 2>/dev/null)
echo "after the upgrade from $PIUPARTS_DISTRIBUTION_PREV to $PIUPARTS_DISTRIBUTION, lanwake" \
    "$before is: ${after:-gone}"
case $after in
    "installed "*) ;;
    *) echo "the upgrade did not keep lanwake"; exit 1 ;;
esac
