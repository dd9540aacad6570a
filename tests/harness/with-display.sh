#!/usr/bin/env bash
# Runs a command against display servers of its own, started here and stopped after:
#   with-display x11 [--dpi N] COMMAND...  Xvfb, an X server; --dpi sets Xft.dpi, as a
#                                          desktop's scaling setting does
#   with-display wayland COMMAND...        weston with its headless backend
#   with-display x11+wayland COMMAND...    both, as on a Wayland desktop with XWayland
# The command finds the servers in DISPLAY and WAYLAND_DISPLAY, with a private
# XDG_RUNTIME_DIR; with one server, QT_QPA_PLATFORM names Qt's platform for it. A server
# that does not start fails the run.
set -euo pipefail

usage="usage: $0 x11 [--dpi N] COMMAND... | $0 wayland COMMAND... | $0 x11+wayland COMMAND..."
kinds=${1:?$usage}
shift
dpi=
if [ "$kinds" = x11 ] && [ "${1:-}" = --dpi ]; then
    dpi=${2:?$usage}
    shift 2
fi
case $kinds in
    x11 | wayland | x11+wayland) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

runtime=$(mktemp -d)
servers=()
stop() {
    for server in "${servers[@]}"; do
        kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    done
    rm -rf "$runtime"
}
trap stop EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Waits up to 10 s for the server started last to make a file or socket that is not empty.
await() {
    local name=$1 path=$2
    for _ in $(seq 100); do
        [ -s "$path" ] || [ -S "$path" ] && return 0
        kill -0 "${servers[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "with-display: the $name server did not start:" >&2
    cat "$runtime/$name.log" >&2
    exit 1
}

# A display number that no other X server of this machine's tests has while this one
# runs. Each listens in its own network namespace, but Xvfb writes the keyboard map it
# compiles to a file named by the number (/var/lib/xkb/server-N.xkm, or in /tmp), loads
# it and removes it: two servers of one number remove each other's, and one of them fails
# ("Failed to compile keymap"). The number is held by a lock that this script keeps open.
take_display_number() {
    local lock
    for display_number in $(seq 10 999); do
        lock=/tmp/.lanwake-display-$display_number.lock
        : 2>/dev/null >>"$lock" || true
        exec {display_lock}<"$lock" || continue
        flock --nonblock "$display_lock" && return 0
        exec {display_lock}<&-
    done 2>/dev/null
    echo "with-display: no display number is free" >&2
    exit 1
}

if [[ $kinds == *x11* ]]; then
    take_display_number
    # Listens on an abstract socket only, which belongs to the network namespace, and takes
    # no lock file of the X server's.
    Xvfb ":$display_number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix \
        -nolock -noreset 3>"$runtime/display" {display_lock}<&- >"$runtime/x11.log" 2>&1 &
    servers+=($!)
    await x11 "$runtime/display"
    DISPLAY=":$(cat "$runtime/display")"
    export DISPLAY
    if [ -n "$dpi" ]; then
        printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge
    fi
    [ "$kinds" = x11 ] && export QT_QPA_PLATFORM=xcb
fi
if [[ $kinds == *wayland* ]]; then
    weston --backend=headless-backend.so --socket=wayland-test --width=1280 --height=1024 \
        --idle-time=0 >"$runtime/wayland.log" 2>&1 &
    servers+=($!)
    await wayland "$runtime/wayland-test"
    export WAYLAND_DISPLAY=wayland-test
    [ "$kinds" = wayland ] && export QT_QPA_PLATFORM=wayland
    # The headless backend has no seat (no keyboard, no pointer), and Qt 6.4's own
    # Wayland input method then reads a missing input device when the focus moves.
    # Desktops with an input method (ibus, fcitx) set QT_IM_MODULE as this does.
    export QT_IM_MODULE=compose
fi

if [ -n "${display_lock:-}" ]; then
    "$@" {display_lock}<&-
else
    "$@"
fi
