# What the scripts that build and check the Debian packages share (sourced from the
# project's folder): the release this machine runs, the source as its source package holds
# it, and fresh Debian systems, in which nothing installed earlier can stand in for a step.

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

# debian_suite 12|13|testing; testing has no number yet, and is this machine's without one.
debian_suite() {
    case $1 in
        12) echo bookworm ;;
        13) echo trixie ;;
        testing) echo testing ;;
        *) echo "$1 is not a Debian release this project knows: 12, 13 or testing" >&2; return 2 ;;
    esac
}
# shellcheck disable=SC2034 # for the scripts that source this
this_debian_release=$(. /etc/os-release && echo "${VERSION_ID:-testing}")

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

# build_packages RELEASE ARCH: sbuild in its unshare mode, on a fresh buildd system of this
# machine's architecture, builds the source and binary packages with their .buildinfo into
# build/package/debian-RELEASE-ARCH (a cross build runs the tests under emulation). The
# .changes names the changelog's distribution, as Debian's do, not the build system's suite.
build_packages() {
    local out=build/package/debian-$1-$2 log=build/logs/build-package-$1-$2.log
    local work=${step_scratch:?}/debian-$1 distribution
    distribution=$(dpkg-parsechangelog --show-field Distribution)
    mkdir -p build/logs "$work/out"
    echo "building the packages with sbuild; its log is $log"
    if ! { source_tarball "$work/source.tar" && tar -xf "$work/source.tar" -C "$work" &&
        (cd "$work" && dpkg-source --build lanwake >/dev/null) &&
        make_debian_system "$(debian_suite "$1")" "$(dpkg --print-architecture)" \
            "$work/system.tar" "" --variant=buildd >"$log" 2>&1 &&
        (cd "$work/out" && DEB_BUILD_OPTIONS=crossbuildcanrunhostbinaries sbuild --nolog \
            --chroot-mode=unshare --chroot="$work/system.tar" --host="$2" --dist="$distribution" \
            --source --no-run-lintian --no-run-piuparts --no-run-autopkgtest "$work"/lanwake_*.dsc) \
            >>"$log" 2>&1; }; then
        tail -n 40 "$log" >&2
        echo "the build failed; the end of its output is above, all of it in $log" >&2
        return 1
    fi
    rm -rf "$out" && mkdir -p build/package && mv "$work/out" "$out"
    echo "the files are in $out"
}

# run_piuparts SUITE ARCH PACKAGE.deb [PIUPARTS OPTIONS...]: piuparts needs root (it makes
# device nodes and mounts file systems in its system). The system keeps the package lists
# it was made with, which piuparts' apt-get update then only checks: under emulation,
# reading them anew takes minutes. Debian 13's apt has debconf preconfigure every package,
# which leaves its working folder behind; Debian 12's piuparts does not yet ignore it.
run_piuparts() {
    local suite=$1 arch=$2 deb=$3 base=${step_scratch:?}/piuparts-$1.tar.gz
    shift 3
    make_debian_system "$suite" "$arch" "$base" "" --variant=minbase --skip=cleanup/apt/lists
    piuparts --distribution="$suite" --arch="$arch" --basetgz="$base" \
        --mirror=http://deb.debian.org/debian --ignore=/var/cache/debconf/tmp.ci/ \
        --scriptsdir="$PWD/tests/piuparts" "$@" "$deb"
}
