# The quiet steps that the scripts here run (sourced): each step's output goes to its own
# log in build/logs; a step prints one line with its time, or, failing, the end of its log.
mkdir -p build/logs
steps_in_background=()

step_log() { echo "build/logs/$(tr -c 'a-zA-Z0-9\n' - <<<"$1").log"; }

# list_checksums FOLDER: the sha256 of every file in it, as sha256sum --check reads them.
list_checksums() { find "$1" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum; }

# step TITLE COMMAND...: a program or a function; run apart, so that set -e holds in it,
# with a scratch folder in $step_scratch that goes when it ends, failing or not.
step() {
    local title=$1 log started=$SECONDS status=0
    shift
    log=$(step_log "$title")
    step_scratch=$(mktemp -d)
    ("$@") >"$log" 2>&1 &
    wait $! || status=$?
    rm -rf "$step_scratch"
    if [ "$status" -eq 0 ]; then
        printf '  ok      %-48s %4d s\n' "$title" $((SECONDS - started))
    else
        printf '  FAILED  %-48s %4d s\n' "$title" $((SECONDS - started)) >&2
        tail -n 60 "$log" | sed 's/^/          /' >&2
        printf '          (the whole output is in %s)\n' "$log" >&2
    fi
    return "$status"
}

# step_beside TITLE COMMAND...: beside what follows, at a lower priority, so that it takes
# nothing from the steps that keep time.
step_beside() {
    printf '  start   %s\n' "$1"
    (renice -n 10 -p "$BASHPID" >/dev/null; step "$@") &
    steps_in_background+=($!)
}

steps_wait() {
    local pid failed=0
    for pid in "${steps_in_background[@]}"; do wait "$pid" || failed=1; done
    steps_in_background=()
    return "$failed"
}
trap 'steps_wait || true' EXIT
