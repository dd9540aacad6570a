#!/bin/sh
# Run by piuparts inside its system, after each install of lanwake: a package built for
# one Debian release (1.0.0~deb13) sorts below the same version without the release's
# mark (1.0.0), as a later Debian's own package of it will be, so an upgrade replaces it.
version=$(dpkg-query --show --showformat='${Version}' lanwake)
plain=${version%[~+]deb*}
[ "$plain" = "$version" ] && exit 0
if ! dpkg --compare-versions "$version" lt "$plain"; then
    echo "lanwake $version sorts above $plain: a later Debian's package would not replace it"
    exit 1
fi
echo "lanwake $version sorts below $plain: a later Debian's package replaces it"
