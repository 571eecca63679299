#!/usr/bin/env bash
# Key to display on X11: the time from an X key event (XTEST) to the last
# change of the window that the key brought (DAMAGE), for the desktop
# program beside galculator and xcalc in the same run, on a private Xvfb
# server.
#
#   bench/key_to_display.sh [BUILD-DIR] [STROKES]     (defaults: build, 60)
#
# Each program gets the keyboard and is struck STROKES times, a digit and
# BackSpace in turn (the display changes with every stroke), one stroke at
# a time after its window has settled; a stroke's time is that of the last
# change in the band at the top of the window where the program shows its
# number (vexilo-key-to-display), so that a key drawn pushed and let go
# again, after the number is shown, is not counted. The median and the 10th
# and 90th percentiles are printed, in milliseconds.
# `scripts/install-deps.sh bench` installs galculator, xcalc (x11-apps) and
# the X libraries the measuring program is built with; a program that is
# not installed is left out.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
strokes=${2:-60}
vexilo=$build/bin/vexilo
measure=$build/bin/vexilo-key-to-display
[ -x "$vexilo" ] || { echo "no $vexilo: build first" >&2; exit 1; }
[ -x "$measure" ] || { echo "no $measure: scripts/install-deps.sh bench, then build" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-keys.XXXXXX")
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$bench_xvfb_pid" ] && kill "$bench_xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
bench_start_x "$tmp"
unset DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb

# run NAME WINDOW-NAME DISPLAY-BAND COMMAND...: starts the program,
# measures, ends it. DISPLAY-BAND: the top part of its window (a fraction of
# the height) that holds its display and no key.
run() {
    local name=$1 title=$2 band=$3
    shift 3
    "$@" >"$tmp/$name.log" 2>&1 &
    app_pid=$!
    local window
    window=$(timeout 15 xdotool search --sync --onlyvisible --name "$title" | head -n 1) || {
        echo "$name: no window appeared" >&2
        kill "$app_pid" 2>/dev/null || true
        app_pid=
        return
    }
    sleep 1 # the start's own drawing is done
    local result
    result=$("$measure" "$window" "$strokes" "$band" 5 BackSpace | tail -n 1)
    printf '%-12s %s\n' "$name" "$result"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

echo "key to display, ms ($strokes strokes each)"
# The bands: the calculator's menu bar, command buttons, display and
# indicators stand above its keypad (a quarter of the window); galculator's
# menu bar and display above its first row of buttons; xcalc's display is
# its top eighth.
run vexilo "^RPN Scientific Calculator\$" 0.25 "$vexilo"
if command -v galculator >/dev/null; then run galculator "^galculator\$" 0.25 galculator; fi
if command -v xcalc >/dev/null; then run xcalc "^Calculator\$" 0.12 xcalc; fi
