# Runs the steps of a script quietly, for scripts/test and scripts/package (sourced, not
# run). Each step's output goes to a log of its own in build/logs. A step that passes
# prints one line with its time; one that fails prints the end of its log, and the script
# stops once the steps still running beside it have ended.

steps_logs=build/logs
mkdir -p "$steps_logs"
steps_in_background=()

# step_log TITLE: the log of that step.
step_log() {
    echo "$steps_logs/$(tr -c 'a-zA-Z0-9\n' - <<<"$1").log"
}

# step TITLE COMMAND...: runs COMMAND (a program or a function) now.
step() {
    local title=$1
    shift
    local log
    log=$(step_log "$title")
    local started=$SECONDS status=0
    # Started apart and waited for, so that a function's failing commands stop it: set -e
    # is ignored in a function called as the condition of an if or an ||.
    ("$@") >"$log" 2>&1 &
    wait $! || status=$?
    if [ "$status" -eq 0 ]; then
        printf '  ok      %-48s %4d s\n' "$title" $((SECONDS - started))
    else
        printf '  FAILED  %-48s %4d s\n' "$title" $((SECONDS - started)) >&2
        tail -n 60 "$log" | sed 's/^/          /' >&2
        printf '          (the whole output is in %s)\n' "$log" >&2
    fi
    return "$status"
}

# step_beside TITLE COMMAND...: starts the step beside what follows, at a lower priority,
# so that it takes nothing from the steps that keep time. steps_wait waits for it.
step_beside() {
    printf '  start   %s\n' "$1"
    (
        renice -n 10 -p "$BASHPID" >/dev/null
        step "$@"
    ) &
    steps_in_background+=($!)
}

# Waits for every step started beside; fails when any of them failed.
steps_wait() {
    local pid failed=0
    for pid in "${steps_in_background[@]}"; do
        wait "$pid" || failed=1
    done
    steps_in_background=()
    return "$failed"
}

# A failing step ends the script only once the steps beside it have ended.
trap 'steps_wait || true' EXIT
