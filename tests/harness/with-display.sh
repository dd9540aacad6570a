#!/usr/bin/env bash
# Runs a command against display servers of its own, which end with it:
#   with-display.sh x11 [--dpi N] | wayland | x11+wayland COMMAND...
# Xvfb (--dpi sets Xft.dpi, as a desktop's scaling does), weston headless, or both as on a
# Wayland desktop with XWayland; found in DISPLAY and WAYLAND_DISPLAY, with a private
# XDG_RUNTIME_DIR, and with one server QT_QPA_PLATFORM naming it.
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
    [ -z "${display_lock_file:-}" ] || rm -f "$display_lock_file" 2>/dev/null || true
}
trap stop EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Up to 10 s for the server started last to make a file or socket that is not empty.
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

# A display number no other X server here has: each listens in its own network namespace,
# but Xvfb writes its compiled keymap to a file named by the number and removes it, so two
# of one number fail each other ("Failed to compile keymap"). A lock held open keeps it;
# its file goes at the end, so a lock taken on a file that is no longer there keeps nothing.
take_display_number() {
    local lock
    for display_number in $(seq 10 999); do
        lock=/tmp/.lanwake-display-$display_number.lock
        : 2>/dev/null >>"$lock" || true
        exec {display_lock}<"$lock" || continue
        if flock --nonblock "$display_lock" &&
            [ "$(stat -c %i "$lock")" = "$(stat -L -c %i "/dev/fd/$display_lock")" ]; then
            display_lock_file=$lock
            return 0
        fi
        exec {display_lock}<&-
    done 2>/dev/null
    echo "with-display: no display number is free" >&2
    exit 1
}

if [[ $kinds == *x11* ]]; then
    take_display_number
    # An abstract socket only, which belongs to the network namespace; no X lock file.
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
    # The headless backend has no seat, and Qt 6.4's own Wayland input method then reads a
    # missing input device when the focus moves; desktops with ibus or fcitx set this too.
    export QT_IM_MODULE=compose
fi

if [ -n "${display_lock:-}" ]; then
    "$@" {display_lock}<&-
else
    "$@"
fi
