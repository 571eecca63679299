#!/usr/bin/env bash
# The help window on a real X server: it opens beside the calculator's
# window, on the side where the screen has room; the search for help puts
# the keyboard in its word field, so that a typed word and Enter show the
# page of the first keyword found.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
e2e_start_vexilo

help_window() {
    xdotool search --onlyvisible --name '^Vexilo Help$' 2>/dev/null | head -n 1
}
# wait_help: the help window's id, waiting for it to appear; sets HX HY HW HH.
wait_help() {
    e2e_poll 10 sh -c "xdotool search --onlyvisible --name '^Vexilo Help\$' >/dev/null" ||
        e2e_fail "no help window appeared"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    HELP=$(help_window)
    sleep 0.3 # placed and laid out
    eval "$(xdotool getwindowgeometry --shell "$HELP")"
    HX=$X HY=$Y HW=$WIDTH HH=$HEIGHT
}
screen_width=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1] }')

# The calculator stands at the left of the screen: the help opens to its
# right, level with it, and stays on the screen.
e2e_keys h
wait_help
[ "$HX" -ge $((E2E_X + E2E_W)) ] && [ $((HX + HW)) -le "$screen_width" ] && [ "$HY" = "$E2E_Y" ] ||
    e2e_fail "the help window is at ${HX},${HY} ${HW}x$HH, the calculator at ${E2E_X},${E2E_Y} ${E2E_W}x$E2E_H"
echo "ok: the help opens to the right of the calculator: ${HX},${HY} ${HW}x$HH"

# Escape closes the help. The calculator moved to the right of the screen:
# the help opens to its left.
xdotool windowactivate --sync "$HELP" 2>/dev/null || xdotool windowfocus --sync "$HELP"
e2e_keys Escape
e2e_poll 5 sh -c "! xdotool search --onlyvisible --name '^Vexilo Help\$' >/dev/null" ||
    e2e_fail "Escape did not close the help"
xdotool windowmove --sync "$E2E_WIN" $((screen_width - E2E_W)) 40
e2e_read_geometry
xdotool windowfocus --sync "$E2E_WIN"
e2e_keys h
wait_help
[ $((HX + HW)) -le "$E2E_X" ] && [ "$HX" -ge 0 ] && [ "$HY" = "$E2E_Y" ] ||
    e2e_fail "the help window is at ${HX},${HY} ${HW}x$HH, the calculator at ${E2E_X},${E2E_Y} ${E2E_W}x$E2E_H"
echo "ok: the help opens to the left of the calculator: ${HX},${HY} ${HW}x$HH"

# Help, Search for Help on...: the search opens with the keyboard in its
# word field, so that a typed word lists its keywords and Enter shows its
# page (the window's picture changes with them).
if e2e_have_shots; then
    xdotool windowfocus --sync "$E2E_WIN"
    xdotool key alt+h
    sleep 0.3
    e2e_keys s
    sleep 0.5
    e2e_shot "$E2E_TMP/search.png" "$HELP"
    xdotool type --delay 30 "convert"
    e2e_keys Return
    sleep 0.5
    e2e_shot "$E2E_TMP/found.png" "$HELP"
    ! e2e_same_picture "$E2E_TMP/search.png" "$E2E_TMP/found.png" ||
        e2e_fail "the word typed after Search for Help changed nothing"
    echo "ok: the search takes the typed word"
fi
