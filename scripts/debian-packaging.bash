# What the scripts that build and check lanwake's Debian packages share (sourced, not
# run, from the project's folder): the source as its source package holds it, and fresh
# Debian systems made from Debian's archive with mmdebstrap, for building the packages,
# rebuilding them, installing them and running the scripts on another release or
# architecture. Each system is made anew, so nothing installed earlier can stand in for
# what a step installs.

# The files of the project's source, each followed by a NUL: those git knows of in a
# clone (not those it ignores), everything but the build folder in an unpacked source
# archive.
source_files() {
    local here git
    here=$(pwd -P)
    git=(git -c safe.directory="$here")
    if [ "$("${git[@]}" rev-parse --show-toplevel 2>/dev/null)" = "$here" ]; then
        # A file removed and not yet committed is gone all the same.
        "${git[@]}" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do
                [ ! -e "$file" ] || printf '%s\0' "$file"
            done
    else
        find . -path ./build -prune -o ! -type d -printf '%P\0'
    fi
}

# source_tarball TARBALL: the source as its source package holds it, in a folder
# lanwake: in the order of their names, owned by root, writable by their owner only,
# dated by the changelog, as every copy of one commit has it, whatever the umask, file
# system or time of the copy.
source_tarball() {
    source_files | LC_ALL=C sort --zero-terminated |
        tar --create --file="$1" --null --files-from=- --transform='s,^,lanwake/,' \
            --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w \
            --mtime="@$(dpkg-parsechangelog --show-field Timestamp)"
}

# The suite of a Debian release: 12, 13 or testing.
debian_suite() {
    case $1 in
        12) echo bookworm ;;
        13) echo trixie ;;
        testing) echo testing ;;
        *)
            echo "$1 is not a Debian release this project knows: 12, 13 or testing" >&2
            return 2
            ;;
    esac
}

# The Debian release of this machine: 12, 13, or testing, which has no number yet.
this_debian_release() {
    local version_id
    version_id=$(. /etc/os-release && echo "${VERSION_ID:-}")
    echo "${version_id:-testing}"
}

# The lines of sources.list for a suite, its updates and its security updates: from
# Debian's archive, or from Debian's snapshot archive as it stood at a time
# (YYYYMMDDTHHMMSSZ), which keeps every version the archive ever had.
debian_sources() {
    local suite=$1 snapshot=${2:-}
    local archive=http://deb.debian.org/debian security=http://deb.debian.org/debian-security
    local options=
    if [ -n "$snapshot" ]; then
        archive=http://snapshot.debian.org/archive/debian/$snapshot
        security=http://snapshot.debian.org/archive/debian-security/$snapshot
        # The archive's signatures of that time have expired since.
        options="[check-valid-until=no] "
    fi
    printf '%s\n' "deb $options$archive $suite main" "deb $options$archive $suite-updates main" \
        "deb $options$security $suite-security main"
}

# Fails with a message when this machine cannot run programs of arch, as making a system
# of another architecture needs (qemu-user-static, registered with binfmt_misc).
check_can_run() {
    local arch=$1
    [ "$arch" = "$(dpkg --print-architecture)" ] && return 0
    if ! arch-test "$arch" >/dev/null 2>&1; then
        echo "this machine cannot run $arch programs; with qemu-user-static installed," \
            "its binfmt_misc registration runs them (see README.md)" >&2
        return 1
    fi
}

# make_debian_system SUITE ARCH TARGET SNAPSHOT [MMDEBSTRAP OPTIONS...]: makes the system
# with mmdebstrap, as root or, for anyone else, in a user namespace of the user's
# subordinate ids (/etc/subuid). TARGET /dev/null makes it in a temporary folder and
# removes it once its hooks have run. ARCH may name a second architecture after a comma,
# whose packages the system can install beside its own (amd64,arm64).
make_debian_system() {
    local suite=$1 architectures=$2 target=$3 snapshot=$4 mode=root
    shift 4
    [ "$(id -u)" -eq 0 ] || mode=unshare
    check_can_run "${architectures%%,*}"
    local sources
    sources=$(debian_sources "$suite" "$snapshot")
    mmdebstrap --mode="$mode" --architectures="$architectures" "$@" "$suite" "$target" \
        - <<<"$sources"
}

# sbuild_in_fresh_system SUITE HOST_ARCH DSC OUT LOG SNAPSHOT [MMDEBSTRAP OPTIONS...]:
# sbuild, in its unshare mode, builds the source package DSC again and its binary packages
# for HOST_ARCH, in a fresh build system of this machine's architecture made for this
# build (mmdebstrap's buildd variant, from the snapshot archive at SNAPSHOT if not empty,
# with the options given), and puts the files into OUT and its log into LOG. The end of
# the log goes to stderr when the build fails. A cross build runs the package's tests
# under emulation (qemu-user through binfmt_misc). The .changes names the distribution
# the changelog names, as Debian's do, not the build system's suite.
sbuild_in_fresh_system() {
    local suite=$1 host=$2 dsc=$3 out=$4 log=$5 snapshot=$6 work status=0
    shift 6
    work=$(mktemp -d)
    if ! make_debian_system "$suite" "$(dpkg --print-architecture)" "$work/system.tar" "$snapshot" \
        --variant=buildd "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        rm -rf "$work"
        return 1
    fi
    mkdir "$work/out"
    local cross=() distribution
    distribution=$(dpkg-parsechangelog --show-field Distribution)
    [ "$host" = "$(dpkg --print-architecture)" ] ||
        cross=(env DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries)
    (cd "$work/out" && "${cross[@]}" sbuild --nolog \
        --chroot-mode=unshare --chroot="$work/system.tar" --host="$host" \
        --dist="$distribution" \
        --source --no-run-lintian --no-run-piuparts --no-run-autopkgtest "$dsc") \
        >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "the build failed; the end of its output is above, all of it in $log" >&2
    else
        rm -rf "$out"
        mkdir -p "$(dirname "$out")"
        mv "$work/out" "$out"
    fi
    rm -rf "$work"
    return "$status"
}

# buildinfo_field FILE NAME: the value of a field of a .buildinfo, its continuation lines
# included.
buildinfo_field() {
    awk -v name="$2" '
        $0 ~ "^" name ":" { found = 1; sub("^" name ": ?", ""); if ($0 != "") print; next }
        found && /^ / { sub("^ ", ""); print; next }
        { found = 0 }' "$1"
}

# buildinfo_host_arch FILE: the architecture a .buildinfo's packages are for.
buildinfo_host_arch() {
    buildinfo_field "$1" Architecture | tr ' ' '\n' | grep -v -x -e source -e all
}

# buildinfo_dsc FILE: the source package a .buildinfo records, by its file name.
buildinfo_dsc() {
    buildinfo_field "$1" Checksums-Sha256 | awk '$3 ~ /\.dsc$/ { print $3 }'
}

# buildinfo_release FILE: the Debian release a .buildinfo's build ran on, by its
# base-files: 12, 13 or testing.
buildinfo_release() {
    local base_files
    base_files=$(buildinfo_field "$1" Installed-Build-Depends |
        sed -n 's/^base-files (= \([^)]*\)).*/\1/p')
    case ${base_files%%.*} in
        12 | 13) echo "${base_files%%.*}" ;;
        *) echo testing ;;
    esac
}

# recorded_versions FILE: apt preferences that hold every package at the version a
# .buildinfo records, whatever the archive offers beside it.
recorded_versions() {
    buildinfo_field "$1" Installed-Build-Depends | sed -n 's/^\([^ ]*\) (= \([^)]*\)).*/\1 \2/p' |
        while read -r package version; do
            printf 'Package: %s\nPin: version %s\nPin-Priority: 1001\n\n' "$package" "$version"
        done
}

# lintian_check FOLDER: lintian on the packages built into FOLDER (their .changes). Every
# tag counts, down to the pedantic ones: the packages are to show none, but for what one
# source for Debian 12, 13 and testing cannot help. It follows the current Debian Policy
# (4.7.4), which the lintian of 12 and 13 does not know yet, and says only that. Testing's
# lintian calls fields redundant that Debian 12 still needs: without Priority, its lintian
# warns; without Rules-Requires-Root, its dpkg builds under fakeroot; and its debhelper
# has no stable compatibility level above 13.
lintian_check() {
    local unavoidable
    case $(this_debian_release) in
        12 | 13) unavoidable=newer-standards-version ;;
        *)
            unavoidable=redundant-priority-optional-field,redundant-rules-requires-root-no-field
            unavoidable+=,package-uses-old-debhelper-compat-version
            ;;
    esac
    lintian --display-info --pedantic --fail-on error,warning,info,pedantic \
        --tag-display-limit 0 --suppress-tags "$unavoidable" "$1"/lanwake_*.changes
}

# install_remove_purge_in_fresh_system SUITE ARCH PACKAGE.deb: in a fresh system of the
# suite and architecture, the steps of piuparts' install and purge test, which need no
# root (scripts/install-remove-purge.sh): the package installed with apt-get, lanwake
# started, the package removed and purged, and nothing of it left.
install_remove_purge_in_fresh_system() {
    local suite=$1 arch=$2 deb=$3
    make_debian_system "$suite" "$arch" /dev/null "" --variant=minbase \
        --customize-hook="copy-in $deb scripts/install-remove-purge.sh \
            scripts/piuparts/post_install_lanwake_starts.sh /tmp" \
        --customize-hook="chroot \"\$1\" /tmp/install-remove-purge.sh /tmp/$(basename "$deb") \
            /tmp/post_install_lanwake_starts.sh"
}

# What piuparts is to ignore of what it finds left behind: Debian 13's apt has debconf
# preconfigure every package it installs, and debconf leaves its working folder behind,
# empty. Not lanwake's: the piuparts of Debian 13 ignores it, that of Debian 12 does not
# yet.
# shellcheck disable=SC2034 # for the scripts that source this
piuparts_ignored=(--ignore=/var/cache/debconf/tmp.ci/)
