#!/bin/bash
# Runs inside a fresh Debian system, as its root, for users without root, who cannot run
# piuparts (scripts/package):
#   install-remove-purge PACKAGE.deb STARTS
# The steps of piuparts' install and purge test: installs the package with apt-get, with
# what it depends on; runs STARTS (the check that lanwake starts, as piuparts runs it
# after the install); removes the package, then purges it with what it brought in. Fails
# when any file the package brought is left, or the system's packages are not those it
# had before.
set -euo pipefail
deb=${1:?usage: install-remove-purge PACKAGE.deb STARTS}
starts=${2:?usage: install-remove-purge PACKAGE.deb STARTS}
export DEBIAN_FRONTEND=noninteractive
package=$(dpkg-deb --field "$deb" Package)

installed() { dpkg-query --show --showformat='${Package}:${Architecture} ${Version}\n' | sort; }
installed >/tmp/packages-before
apt-get install --yes "$deb"
PIUPARTS_DISTRIBUTION=$(. /etc/os-release && echo "$VERSION_CODENAME") "$starts"
# The files the package brought (not its folders, which other packages share).
dpkg-query --listfiles "$package" | while read -r path; do
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    echo "$path"
done >/tmp/package-files
apt-get remove --yes "$package"
# A package with nothing left to purge is gone from dpkg's database once removed.
dpkg --purge "$package"
apt-get autoremove --purge --yes

status=0
left=$(while read -r path; do [ ! -e "$path" ] && [ ! -L "$path" ] || echo "$path"; done \
    </tmp/package-files)
if [ -n "$left" ]; then
    echo "purging $package left behind:"
    echo "$left"
    status=1
fi
if ! diff /tmp/packages-before <(installed); then
    echo "the installed packages are not those before $package was installed (above)"
    status=1
fi
[ "$status" -ne 0 ] ||
    echo "$package installed, started, removed and purged: nothing of it left, nothing else changed"
exit "$status"
