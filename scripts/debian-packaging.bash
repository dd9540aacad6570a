# What the scripts that build and check the Debian packages share (sourced from the
# project's folder): the source as its source package holds it, and fresh Debian systems
# made with mmdebstrap, so that nothing installed earlier can stand in for a step.

# The source's files, NUL-separated: those git knows of in a clone, all but build/ in an
# unpacked source archive.
source_files() {
    local git=(git -c safe.directory="$PWD")
    if [ "$("${git[@]}" rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        "${git[@]}" ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done
    else
        find . -path ./build -prune -o ! -type d -printf '%P\0'
    fi
}

# source_tarball TARBALL: the same bytes from every copy of one commit, whatever the umask,
# file system or time of the copy.
source_tarball() {
    source_files | LC_ALL=C sort --zero-terminated |
        tar --create --file="$1" --null --files-from=- --transform='s,^,lanwake/,' \
            --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w \
            --mtime="@$(dpkg-parsechangelog --show-field Timestamp)"
}

debian_suite() {
    case $1 in
        12) echo bookworm ;;
        13) echo trixie ;;
        testing) echo testing ;;
        *) echo "$1 is not a Debian release this project knows: 12, 13 or testing" >&2; return 2 ;;
    esac
}

# 12, 13, or testing, which has no number yet.
this_debian_release() {
    local version_id
    version_id=$(. /etc/os-release && echo "${VERSION_ID:-}")
    echo "${version_id:-testing}"
}

check_can_run() {
    [ "$1" = "$(dpkg --print-architecture)" ] || arch-test "$1" >/dev/null 2>&1 || {
        echo "this machine cannot run $1 programs; qemu-user-static registered with" \
            "binfmt_misc runs them (see README.md)" >&2
        return 1
    }
}

# make_debian_system SUITE ARCH[,ARCH] TARGET SNAPSHOT [MMDEBSTRAP OPTIONS...]: as root, or
# in a user namespace of the user's subordinate ids. SNAPSHOT (YYYYMMDDTHHMMSSZ), when not
# empty, takes the packages from Debian's snapshot archive as it stood then. TARGET
# /dev/null: a temporary system, gone once its hooks have run.
make_debian_system() {
    local suite=$1 architectures=$2 target=$3 snapshot=$4 mode=root
    local archive=http://deb.debian.org/debian security=http://deb.debian.org/debian-security
    shift 4
    [ "$(id -u)" -eq 0 ] || mode=unshare
    check_can_run "${architectures%%,*}"
    if [ -n "$snapshot" ]; then
        # The archive's signatures of that time have expired since.
        archive="[check-valid-until=no] http://snapshot.debian.org/archive/debian/$snapshot"
        security="[check-valid-until=no] http://snapshot.debian.org/archive/debian-security/$snapshot"
    fi
    mmdebstrap --mode="$mode" --architectures="$architectures" "$@" "$suite" "$target" - \
        <<<"deb $archive $suite main
deb $archive $suite-updates main
deb $security $suite-security main"
}

# sbuild_in_fresh_system SUITE HOST_ARCH DSC OUT LOG SNAPSHOT [MMDEBSTRAP OPTIONS...]:
# sbuild in its unshare mode on a fresh buildd system of this machine's architecture; a
# cross build runs the package's tests under emulation. The .changes names the changelog's
# distribution, not the build system's suite.
sbuild_in_fresh_system() {
    local suite=$1 host=$2 dsc=$3 out=$4 log=$5 snapshot=$6 work status=0 distribution
    shift 6
    distribution=$(dpkg-parsechangelog --show-field Distribution)
    work=$(mktemp -d)
    mkdir "$work/out"
    make_debian_system "$suite" "$(dpkg --print-architecture)" "$work/system.tar" "$snapshot" \
        --variant=buildd "$@" >"$log" 2>&1 &&
        (cd "$work/out" && DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries sbuild --nolog \
            --chroot-mode=unshare --chroot="$work/system.tar" --host="$host" \
            --dist="$distribution" \
            --source --no-run-lintian --no-run-piuparts --no-run-autopkgtest "$dsc") \
            >>"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "the build failed; the end of its output is above, all of it in $log" >&2
    else
        rm -rf "$out" && mkdir -p "$(dirname "$out")" && mv "$work/out" "$out"
    fi
    rm -rf "$work"
    return "$status"
}

# build_packages RELEASE ARCH: the source package and the binary packages, with their
# .buildinfo, into build/package/debian-RELEASE-ARCH; sbuild's log, which blhc reads, into
# build/logs/build-package-RELEASE-ARCH.log.
build_packages() {
    local work status=0
    work=$(mktemp -d)
    mkdir -p build/logs
    source_tarball "$work/source.tar" && tar -xf "$work/source.tar" -C "$work" &&
        (cd "$work" && dpkg-source --build lanwake >/dev/null) &&
        sbuild_in_fresh_system "$(debian_suite "$1")" "$2" "$(echo "$work"/lanwake_*.dsc)" \
            "build/package/debian-$1-$2" "build/logs/build-package-$1-$2.log" "" || status=$?
    rm -rf "$work"
    return "$status"
}

# buildinfo_field FILE NAME: a field of a .buildinfo, its continuation lines included.
buildinfo_field() {
    awk -v name="$2" '
        $0 ~ "^" name ":" { found = 1; sub("^" name ": ?", ""); if ($0 != "") print; next }
        found && /^ / { sub("^ ", ""); print; next }
        { found = 0 }' "$1"
}

# lintian_check FOLDER: every tag counts, down to the pedantic ones, but those one source
# for Debian 12, 13 and testing cannot avoid: the lintian of 12 and 13 does not know the
# current Policy; testing's calls fields redundant that Debian 12 needs (without Priority
# its lintian warns, without Rules-Requires-Root its dpkg builds under fakeroot), and its
# debhelper has no stable compatibility level above 13.
lintian_check() {
    local unavoidable=newer-standards-version
    case $(this_debian_release) in
        12 | 13) ;;
        *) unavoidable=redundant-priority-optional-field,redundant-rules-requires-root-no-field
           unavoidable+=,package-uses-old-debhelper-compat-version ;;
    esac
    lintian --display-info --pedantic --fail-on error,warning,info,pedantic \
        --tag-display-limit 0 --suppress-tags "$unavoidable" "$1"/lanwake_*.changes
}

# run_piuparts SUITE ARCH PACKAGE.deb [PIUPARTS OPTIONS...]: piuparts needs root (it makes
# device nodes and mounts file systems in its system). The system keeps the package lists
# it was made with, which piuparts' apt-get update then only checks: under emulation,
# reading them anew takes minutes. Debian 13's apt has debconf preconfigure every package,
# which leaves its working folder behind; Debian 12's piuparts does not yet ignore it.
run_piuparts() {
    local suite=$1 arch=$2 deb=$3 base status=0
    shift 3
    base=$(mktemp -d)
    make_debian_system "$suite" "$arch" "$base/system.tar.gz" "" --variant=minbase \
        --skip=cleanup/apt/lists &&
        piuparts --distribution="$suite" --arch="$arch" --basetgz="$base/system.tar.gz" \
            --mirror=http://deb.debian.org/debian --ignore=/var/cache/debconf/tmp.ci/ \
            --scriptsdir="$PWD/scripts/piuparts" "$@" "$deb" || status=$?
    rm -rf "$base"
    return "$status"
}
