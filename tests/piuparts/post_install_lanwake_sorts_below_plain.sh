#!/bin/sh
# A package built for a release (1.0.0~deb13) sorts below the plain version that a later
# Debian's own package has, so that an upgrade replaces it.
version=$(dpkg-query --show --showformat='${Version}' lanwake)
plain=${version%[~+]deb*}
[ "$plain" = "$version" ] && exit 0
if ! dpkg --compare-versions "$version" lt "$plain"; then
    echo "lanwake $version sorts above $plain: a later Debian's package would not replace it"
    exit 1
fi
echo "lanwake $version sorts below $plain: a later Debian's package replaces it"
