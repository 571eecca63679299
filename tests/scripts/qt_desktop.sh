#!/usr/bin/env bash
# The desktop program on a real X server (Xvfb): the window maps with a fixed
# size, typed keys and clicks reach the calculator, the clipboard is the
# desktop's in both directions, and SIGTERM closes it with its state saved.
#   tests/scripts/qt_desktop.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: qt_desktop.sh BUILD_DIR}" && pwd)"

if [ -z "${VEXILO_QT_DESKTOP_INNER:-}" ]; then
    for tool in xvfb-run xdotool xprop xwininfo xclip; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool is missing"
            exit 77
        fi
    done
    [ -x "$build/bin/vexilo" ] || { echo "SKIPPED: no desktop program"; exit 77; }
    export VEXILO_QT_DESKTOP_INNER=1
    exec xvfb-run -a -s "-screen 0 640x480x24 -dpi 96" "$0" "$build"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "qt_desktop: FAIL: $*" >&2
    exit 1
}

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
"$build/bin/vexilo" >"$work/log" 2>&1 &
pid=$!
wid="$(timeout 10 xdotool search --sync --onlyvisible --name "RPN Scientific Calculator" | head -1)"
[ -n "$wid" ] || fail "the window did not map"
sleep 0.3

# Fixed size: the size hints give the same minimum and maximum, the window's.
hints="$(xprop -id "$wid" WM_NORMAL_HINTS)"
size="$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w " by " h}')"
grep -q "minimum size: $size" <<<"$hints" || fail "minimum size is not $size: $hints"
grep -q "maximum size: $size" <<<"$hints" || fail "maximum size is not $size: $hints"

press() { xdotool key --delay 40 "$@"; }
# 12 ENTER 3 +: the + with Shift held over the whole key stroke.
xdotool type --delay 40 "12"
press Return 3
xdotool keydown shift keydown equal keyup equal keyup shift
# A click on the keypad's "X" after ENTER 2: 15 x 2 = 30 (the "2" typed on
# the numeric keypad with Num Lock).
press Return KP_2
sleep 0.3
width="${size%% by *}"
height="${size##* by }"
# "X" stands at 137,148 (24 x 13 dialog units) of the 169 x 213 client area,
# which fills the window below the menu bar (about 20 pixels).
x=$((width * 149 / 169))
y=$((height - (height - 20) * 58 / 213))
xdotool mousemove --window "$wid" "$x" "$y" click 1
sleep 0.3

# copy puts x on the desktop clipboard.
press p
sleep 0.3
copied="$(xclip -o -selection clipboard 2>/dev/null || true)"
[ "$copied" = "30" ] || fail "the clipboard holds '$copied', not 30"

# Text from another program enables paste, and paste brings it in.
printf '42' | xclip -i -selection clipboard
sleep 0.5
press s
sleep 0.3

kill -TERM "$pid"
wait "$pid" || fail "the program did not end cleanly on SIGTERM"
pid=""
ini="$XDG_CONFIG_HOME/vexilo/vexilo.ini"
[ -f "$ini" ] || fail "no state file was saved"
grep -q "^Display= 42$" "$ini" || fail "display buffer: $(grep '^Display=' "$ini")"
# The click on X used 2 as its operand: last x.
grep -q "^Stack\[4\]=2$" "$ini" || fail "last x is not 2: $(grep '^Stack' "$ini" | tr '\n' ' ')"
echo "qt_desktop: passed"
