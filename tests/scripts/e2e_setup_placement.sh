#!/usr/bin/env bash
# The installer's dialogs under a window manager (openbox): each opens
# centred across its blank frame window and inside it, the first one too,
# which is shown before the window manager has placed the frame; a dialog
# moves with the frame when the frame is moved, as a child window does.
# Skipped (77) where no X server or window manager can be started.
source "$(dirname "$0")/e2e/lib.sh"

setup=$E2E_BUILD/bin/vexilo-setup
[ -x "$setup" ] || e2e_skip "no $setup (built without Qt?)"
e2e_start_x
e2e_start_wm
mkdir -p "$E2E_TMP/home"
HOME=$E2E_TMP/home XDG_DATA_HOME=$E2E_TMP/data "$setup" >"$E2E_TMP/setup.log" 2>&1 &
E2E_VEXILO_PID=$!

window() {
    timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 ||
        { cat "$E2E_TMP/setup.log" >&2; e2e_fail "no window \"$1\""; }
}
# geometry WINDOW: "x y w h" of its client area on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# over FRAME DIALOG: the dialog's centre stands across the frame's (within
# two pixels) and the dialog lies inside the frame's client area.
over() {
    local fx fy fw fh dx dy dw dh
    read -r fx fy fw fh < <(geometry "$1")
    read -r dx dy dw dh < <(geometry "$2")
    local centre=$((dx + dw / 2 - fx - fw / 2))
    [ "${centre#-}" -le 2 ] && [ "$dx" -ge "$fx" ] && [ "$dy" -ge "$fy" ] &&
        [ $((dx + dw)) -le $((fx + fw)) ] && [ $((dy + dh)) -le $((fy + fh)) ]
}
expect_over() {
    e2e_poll 5 over "$1" "$2" ||
        e2e_fail "$3 stands at $(geometry "$2"), not over the frame at $(geometry "$1")"
    echo "ok: $3 opens over the frame window"
}

frame=$(window "Vexilo Setup")
welcome=$(window Welcome)
expect_over "$frame" "$welcome" "Welcome"
xdotool windowactivate --sync "$welcome" key Return
path=$(window "Destination Path")
expect_over "$frame" "$path" "Destination Path"

# The frame moved: the dialog goes with it.
read -r x y _ < <(geometry "$frame")
xdotool windowmove "$frame" $((x + 60)) $((y + 40))
e2e_poll 5 sh -c "xwininfo -id $frame | grep -q 'Absolute upper-left X: *$((x + 60))\$'" ||
  e2e_fail "the frame window did not move"
expect_over "$frame" "$path" "Destination Path, after the frame moved,"

xdotool windowactivate --sync "$path" key Escape
quit=$(window "Exit Setup")
expect_over "$frame" "$quit" "Exit Setup"
xdotool key e
message=$(window "Setup Exit Message")
expect_over "$frame" "$message" "Setup Exit Message"
xdotool key Return
e2e_poll 10 sh -c "! kill -0 $E2E_VEXILO_PID 2>/dev/null" || e2e_fail "vexilo-setup did not end"
E2E_VEXILO_PID=
