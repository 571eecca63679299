#!/usr/bin/env bash
# On a Wayland compositor that leaves the title bar to the program (weston,
# as GNOME's does), the calculator's title is shown whole: the window is
# wide enough for it beside the buttons. Weston (headless, drawing into
# memory) takes a picture of the screen; the title's text, found in the
# title bar between the window's icon and its buttons, ends before the
# buttons, where a title that is cut runs on to them.
# Skipped (77) without weston, Qt's Wayland plugin or ImageMagick.
source "$(dirname "$0")/e2e/lib.sh"

for tool in weston weston-debug weston-screenshooter convert; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    e2e_skip "Qt's Wayland plugin is not installed (qt6-wayland)"

WESTON_PID=
title_cleanup() {
    if [ -n "$WESTON_PID" ] && kill -0 "$WESTON_PID" 2>/dev/null; then
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
    fi
    e2e_cleanup
}
trap title_cleanup EXIT

export WAYLAND_DISPLAY=vexilo-e2e-title
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 --debug >"$E2E_TMP/weston.log" 2>&1 &
WESTON_PID=$!
e2e_poll 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    { cat "$E2E_TMP/weston.log" >&2; e2e_skip "weston did not start"; }

env -u DISPLAY QT_QPA_PLATFORM=wayland "$E2E_VEXILO" >"$E2E_TMP/vexilo.log" 2>&1 &
E2E_VEXILO_PID=$!
# position: (X0, Y0) -> (X1, Y1) of the window with its title bar.
geometry() {
    weston-debug scene-graph 2>/dev/null |
        grep -A1 -F "top-level window '$E2E_CAPTION'" | sed -n 's/.*position: (\([0-9]*\), \([0-9]*\)) -> (\([0-9]*\), \([0-9]*\)).*/\1 \2 \3 \4/p'
}
e2e_poll 15 sh -c "weston-debug scene-graph 2>/dev/null | grep -qF \"top-level window '$E2E_CAPTION'\"" ||
    { cat "$E2E_TMP/vexilo.log" >&2; e2e_fail "no window '$E2E_CAPTION' on the compositor"; }
sleep 1 # the first frame drawn
read -r x0 y0 x1 y1 < <(geometry)
[ -n "${y1:-}" ] || e2e_fail "no position of the window: $(weston-debug scene-graph 2>&1 | head -n 20)"
(cd "$E2E_TMP" && timeout 10 weston-screenshooter >/dev/null 2>&1) || e2e_fail "weston-screenshooter"
shot=$(ls "$E2E_TMP"/wayland-screenshot-*.png | head -n 1)

# The title bar's middle: past the icon at the left (30 pixels) and short of
# the three buttons at the right (84). Dark pixels there are the title's.
width=$((x1 - x0))
band=$((width - 30 - 84))
read -r w _ x _ < <(convert "$shot" -crop "${band}x22+$((x0 + 30))+$((y0 + 4))" +repage \
    -colorspace gray -threshold 55% -negate -trim -format '%w %h %X %Y\n' info: | tr -d '+')
[ -n "${w:-}" ] && [ "$w" -gt 20 ] || e2e_fail "no title in the title bar"
# A title cut by the buttons runs on to the end of that stretch; a whole one
# ends well before it.
gap=$((band - x - w))
[ "$gap" -ge 6 ] ||
    e2e_fail "the title ($w pixels) runs on to the buttons of the ${width}-pixel window: its end is cut"
echo "ok: the title ($w pixels wide) is whole in the ${width}-pixel window's title bar"
