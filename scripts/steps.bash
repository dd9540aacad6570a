# The quiet steps that the scripts here run (sourced): each step's output goes to its own
# log in build/logs; a step prints one line with its time, or, failing, the end of its log.

# A script started in the background (&) ignores SIGINT, and so would all that it starts:
# piuparts could not be interrupted (see steps_stop). It starts again with SIGINT's default,
# from the project's folder, where every script that sources this has gone.
if (($(sed -n 's/^SigIgn:\t/0x/p' /proc/$$/status) & 2)); then
    exec env --default-signal=INT "$BASH" "scripts/${0##*/}" "$@"
fi
mkdir -p build/logs
steps_in_background=()

step_log() { echo "build/logs/$(tr -c 'a-zA-Z0-9\n' - <<<"$1").log"; }

# list_checksums FOLDER: the sha256 of every file in it, as sha256sum --check reads them.
list_checksums() { find "$1" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum; }

# step TITLE COMMAND...: a program or a function; run apart, so that set -e holds in it,
# with a scratch folder in $step_scratch that goes when it ends, failing or not. It runs as
# a process group of its own, which steps_stop ends whole.
step() {
    local title=$1 log started=$SECONDS status=0
    shift
    log=$(step_log "$title")
    step_scratch=$(mktemp -d)
    set -m
    ("$@") </dev/null >"$log" 2>&1 &
    set +m
    step_group=$!
    wait "$step_group" || status=$?
    step_group=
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
    (steps_stop_on_signals && renice -n 10 -p "$BASHPID" >/dev/null && step "$@") &
    steps_in_background+=($!)
}

steps_wait() {
    local pid failed=0
    for pid in "${steps_in_background[@]}"; do wait "$pid" || failed=1; done
    steps_in_background=()
    return "$failed"
}

# Stopped (Ctrl+C, kill, its terminal closed): the steps beside and the step running end,
# and their scratch folders go. A step is interrupted as Ctrl+C interrupts a command
# (piuparts cleans its system up on that signal alone), and killed if it has not ended 30 s
# later.
steps_stop() {
    trap '' INT TERM HUP
    kill "${steps_in_background[@]}" 2>/dev/null || true
    if [ -n "${step_group:-}" ]; then
        kill -INT -- "-$step_group" 2>/dev/null || true
        for _ in $(seq 300); do
            kill -0 -- "-$step_group" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$step_group" 2>/dev/null || true
        rm -rf "$step_scratch"
    fi
    wait
    steps_in_background=()
    exit "$1"
}
steps_stop_on_signals() {
    trap 'steps_stop 130' INT && trap 'steps_stop 143' TERM && trap 'steps_stop 129' HUP
}
steps_stop_on_signals
trap 'steps_wait || true' EXIT
