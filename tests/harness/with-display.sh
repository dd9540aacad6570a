#!/usr/bin/env bash
# Runs a command against display servers of its own, which end with it:
#   with-display.sh x11 [--dpi N] [--window-manager] | wayland | x11+wayland COMMAND...
# Xvfb (--dpi sets Xft.dpi, as a desktop's scaling does; --window-manager adds openbox,
# without which Wine waits 2 s for every window it shows and nothing closes a window as a
# desktop does), weston headless, or both as on a Wayland desktop with XWayland; found in
# DISPLAY and WAYLAND_DISPLAY, with a private XDG_RUNTIME_DIR, and with one server
# QT_QPA_PLATFORM naming it.
set -euo pipefail

usage="usage: $0 x11 [--dpi N] [--window-manager] | wayland | x11+wayland COMMAND..."
kinds=${1:?$usage}
shift
dpi='' window_manager=''
while [ "$kinds" = x11 ] && [[ ${1:-} == --* ]]; do
    case $1 in
        --dpi) dpi=${2:?$usage} && shift 2 ;;
        --window-manager) window_manager=yes && shift ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
done
case $kinds in
    x11 | wayland | x11+wayland) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

runtime=$(mktemp -d)
servers=()
# How a server ends is not the command's status: openbox, say, fails once its X server has
# gone.
stop() {
    for server in "${servers[@]}"; do
        if kill "$server" 2>/dev/null; then wait "$server" 2>/dev/null || true; fi
    done
    rm -rf "$runtime"
    [ -z "${display_lock_file:-}" ] || rm -f "$display_lock_file" 2>/dev/null || true
}
trap stop EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# await NAME TEST...: up to 60 s (under emulation too) for NAME, the server started last,
# to be ready, as TEST tells; else what it wrote, in NAME.log.
await() {
    local name=$1
    shift
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "${servers[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "with-display: $name did not start:" >&2
    cat "$runtime/$name.log" >&2
    exit 1
}

# A display number no other X server here has: each listens in its own network namespace,
# but Xvfb writes its compiled keymap to a file named by the number and removes it, so two
# of one number fail each other ("Failed to compile keymap"). A lock held open on fd 8
# keeps it; its file goes at the end, so a lock taken on a file that is no longer there
# keeps nothing.
take_display_number() {
    local lock
    for display_number in $(seq 10 999); do
        lock=/tmp/.lanwake-display-$display_number.lock
        : 2>/dev/null >>"$lock" || true
        exec 8<"$lock" || continue
        if flock --nonblock 8 && [ "$(stat -c %i "$lock")" = "$(stat -L -c %i /dev/fd/8)" ]; then
            display_lock_file=$lock
            return 0
        fi
        exec 8<&-
    done 2>/dev/null
    echo "with-display: no display number is free" >&2
    exit 1
}

if [[ $kinds == *x11* ]]; then
    take_display_number
    # An abstract socket only, which belongs to the network namespace; no X lock file.
    Xvfb ":$display_number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix \
        -nolock -noreset 3>"$runtime/display" 8<&- >"$runtime/Xvfb.log" 2>&1 &
    servers+=($!)
    await Xvfb test -s "$runtime/display"
    DISPLAY=":$(cat "$runtime/display")"
    export DISPLAY
    if [ -n "$dpi" ]; then
        printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge
    fi
    if [ -n "$window_manager" ]; then
        # With a home of its own: none of the user's settings, nothing written in theirs.
        HOME=$runtime XDG_CONFIG_HOME=$runtime/config XDG_CACHE_HOME=$runtime/cache \
            openbox --sm-disable 8<&- >"$runtime/openbox.log" 2>&1 &
        servers+=($!)
        await openbox wmctrl -m
    fi
    [ "$kinds" = x11 ] && export QT_QPA_PLATFORM=xcb
fi
if [[ $kinds == *wayland* ]]; then
    weston --backend=headless-backend.so --socket=wayland-test --width=1280 --height=1024 \
        --idle-time=0 8<&- >"$runtime/weston.log" 2>&1 &
    servers+=($!)
    await weston test -S "$runtime/wayland-test"
    export WAYLAND_DISPLAY=wayland-test
    [ "$kinds" = wayland ] && export QT_QPA_PLATFORM=wayland
    # The headless backend has no seat, and Qt 6.4's own Wayland input method then reads a
    # missing input device when the focus moves; desktops with ibus or fcitx set this too.
    export QT_IM_MODULE=compose
fi

"$@" 8<&-
