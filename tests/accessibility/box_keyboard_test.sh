#!/usr/bin/env bash
# Shows, on a real Wayland compositor, whether Escape still closes a "p" box after the
# user clicks lanwake's window under it:
#   tests/accessibility/box_keyboard_test.sh [--tries N] [--hold MS] labwc|weston|kwin|mutter
#   sudo scripts/in-debian.sh 12 tests/accessibility/box_keyboard_test.sh mutter
# kwin is KDE Plasma's compositor and mutter GNOME's. The compositor runs nested in an
# Xvfb X server, whose keys and clicks xdotool makes, so that they come through the
# compositor's own seat as a person's do (tests/harness/with-display.sh x11). Each try starts lanwake anew in repeat mode and
# waits for the first box; every other try then clicks the window beside the box, with
# the button held MS milliseconds (100 unless told), and presses Escape. Which window had
# the keyboard, and whether Escape closed the box, is read from Qt's Wayland protocol log
# (WAYLAND_DEBUG). Fails when Escape left a box open. Sends only in a private network.
# The tests run it for labwc, where Debian has it, on the program they built
# (LANWAKE_PROGRAM), with its logs in LANWAKE_LOGS.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${LANWAKE_PROGRAM:-build/app/app/qt/lanwake}

usage="usage: $0 [--tries N] [--hold MS] labwc|weston|kwin|mutter"
tries=5
hold=100
while [ $# -gt 1 ]; do
    case $1 in
        --tries) tries=$2; shift 2 ;;
        --hold) hold=$2; shift 2 ;;
        *) break ;;
    esac
done
compositor=${1:?$usage}
case $compositor in
    labwc | weston | kwin | mutter) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

if [ "${LANWAKE_IN_TEST_NETWORK:-}" != "$compositor" ]; then
    if [ "$compositor" = labwc ] && [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
        echo "box_keyboard_test: Debian 12 has no labwc (Debian 13 has)" >&2
        exit 1
    fi
    scripts/install-deps.sh "desktop-$compositor" "$0"
    cmake --preset app >/dev/null
    cmake --build --preset app --target lanwake >/dev/null
    LANWAKE_IN_TEST_NETWORK=$compositor exec tests/harness/in-test-network.sh \
        tests/harness/with-display.sh x11 dbus-run-session -- "$0" --tries "$tries" \
        --hold "$hold" "$compositor"
fi

logs=${LANWAKE_LOGS:-build/logs}/box-keyboard-$compositor
rm -rf "$logs"
mkdir -p "$logs"
# In with-display.sh's X server, and its runtime folder, where the compositor's socket goes.
runtime=$XDG_RUNTIME_DIR
trap 'kill $(jobs -p) 2>/dev/null; wait' EXIT

# Each draws its output as one X window at the top left, 1024x768 (mutter: 800x600).
# labwc, nested, may place a window on no output at all, and so out of sight: a rule
# of its own puts lanwake's on it.
mkdir "$runtime/labwc"
cat >"$runtime/labwc/rc.xml" <<'EOF'
<?xml version="1.0"?>
<labwc_config>
  <windowRules>
    <windowRule identifier="lanwake">
      <action name="MoveTo" x="100" y="100"/>
    </windowRule>
  </windowRules>
</labwc_config>
EOF
case $compositor in
    labwc) WLR_BACKENDS=x11 WLR_RENDERER=pixman labwc --config-dir "$runtime/labwc" ;;
    weston) weston --backend=x11-backend.so --width=1024 --height=768 ;;
    kwin) kwin_wayland --x11-display "$DISPLAY" --width 1024 --height 768 ;;
    mutter) mutter --wayland --nested --no-x11 ;;
esac >"$logs/compositor.log" 2>&1 &
for _ in $(seq 100); do
    WAYLAND_DISPLAY=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' -quit)
    [ -n "$WAYLAND_DISPLAY" ] && break
    sleep 0.1
done
[ -n "$WAYLAND_DISPLAY" ] || { echo "box_keyboard_test: $compositor did not start" >&2; exit 1; }
export WAYLAND_DISPLAY
sleep 1

# X gives the keys to the window under the pointer: the nested output, over its top
# edge, where no window of lanwake opens.
rest=(600 8)
xdotool mousemove "${rest[@]}"

# The protocol log of one try, as events in order: "box" (the first box opened),
# "keyboard->Form1" or "keyboard->box", "click->Form1" or "click->box", "asks" (lanwake
# asked for a window's activation), "Escape", and "closed" (the box closed).
events() {
    python3 - "$1" <<'EOF'
import re, sys

form1 = box = None
events = []
for line in open(sys.argv[1], errors="replace"):
    title = re.search(r'-> xdg_toplevel[#@]\d+\.set_title\("(.*)"\)', line)
    if title and title.group(1) != "Form1" and box is None:
        box = True
        events.append("box")
    enter = re.search(r"wl_(keyboard|pointer)[#@]\d+\.enter\(\d+, wl_surface[#@](\d+)", line)
    if enter and enter.group(1) == "keyboard" and box is None:
        form1 = enter.group(2)
    if box is None:
        continue
    if enter:
        where = "Form1" if enter.group(2) == form1 else "box"
        if enter.group(1) == "keyboard":
            events.append("keyboard->" + where)
        else:
            pointer = where
    if re.search(r"wl_pointer[#@]\d+\.button\(\d+, \d+, \d+, 1\)", line):
        events.append("click->" + pointer)
    if re.search(r"-> xdg_activation_v1[#@]\d+\.activate\(", line):
        events.append("asks")
    if re.search(r"wl_keyboard[#@]\d+\.key\(\d+, \d+, 1, 1\)", line):
        events.append("Escape")
    if re.search(r"-> xdg_toplevel[#@]\d+\.destroy\(\)", line):
        events.append("closed")
        break
print(" ".join(events))
EOF
}

# Where is Form1? The pointer moves over a grid until Form1 says it entered; the point
# less where Form1 says it is, in its own coordinates, is its corner.
find_form1() {
    local log=$1 x y local_x local_y
    for y in $(seq 50 100 750); do
        for x in $(seq 50 100 1000); do
            xdotool mousemove "$x" "$y"
            sleep 0.03
            grep -q 'wl_pointer[#@][0-9]*\.enter' "$log" || continue
            xdotool mousemove $((x + 1)) "$y"
            sleep 0.3
            read -r local_x local_y < <(grep -o 'wl_pointer[#@][0-9]*\.\(enter([0-9]*, wl_surface[#@][0-9]*\|motion([0-9]*\), [0-9.]*, [0-9.]*' "$log" |
                tail -n 1 | sed 's/.*, \([0-9]*\)[0-9.]*, \([0-9]*\)[0-9.]*$/\1 \2/')
            echo "$((x + 1 - local_x)) $((y - local_y))"
            return 0
        done
    done
    return 1
}

left_open=0
for try in $(seq "$tries"); do
    for click in no yes; do
        log=$logs/try-$try-click-$click.log
        WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$program" >"$log" 2>&1 &
        lanwake=$!
        for _ in $(seq 100); do
            grep -q 'wl_keyboard[#@][0-9]*\.enter' "$log" && break
            sleep 0.1
        done
        sleep 0.5
        read -r corner_x corner_y < <(find_form1 "$log") ||
            { echo "box_keyboard_test: no window of lanwake" >&2; exit 1; }
        xdotool mousemove "${rest[@]}"
        # Repeat mode: CheckBox1 is two Tabs from the address field, Start one back.
        xdotool key --delay 40 Tab Tab space shift+Tab space
        for _ in $(seq 100); do
            [[ "$(events "$log")" == box* ]] && break
            sleep 0.05
        done
        sleep 0.3
        if [ $click = yes ]; then
            # Beside the button, in the window's own coordinates: no control is there.
            xdotool mousemove $((corner_x + 352)) $((corner_y + 60)) mousedown 1 \
                sleep "$(printf '%d.%03d' $((hold / 1000)) $((hold % 1000)))" mouseup 1
            sleep 0.4
        fi
        xdotool key Escape
        sleep 0.3
        kill "$lanwake"
        wait "$lanwake" 2>/dev/null || true
        xdotool mousemove "${rest[@]}"
        what=$(events "$log")
        if [[ "$what" == *"Escape closed"* ]]; then
            verdict="closed it"
        else
            verdict="LEFT IT OPEN"
            left_open=$((left_open + 1))
        fi
        printf 'click %-3s  Escape %-12s  %s\n' "$click" "$verdict" "$what"
    done
done
echo "box_keyboard_test: $compositor: Escape left $left_open box(es) of $((2 * tries)) open" \
    "(logs: $logs)"
[ "$left_open" -eq 0 ]
