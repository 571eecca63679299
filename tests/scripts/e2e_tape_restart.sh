#!/usr/bin/env bash
# The tape survives a restart, as a person finds it: under a window manager,
# Alt+V T opens the tape window, a few steps are typed, the calculator's
# close button (the window manager's WM_DELETE_WINDOW) closes it; started
# again, the tape window is open again and holds those steps, and the tape
# file stands beside the state file.
source "$(dirname "$0")/e2e/lib.sh"

E2E_CLOSE=$E2E_BUILD/bin/vexilo-close-window
[ -x "$E2E_CLOSE" ] || e2e_skip "no $E2E_CLOSE (built without xcb)"

e2e_start_x
e2e_start_wm
e2e_start_vexilo

e2e_keys alt+v
sleep 0.2
e2e_keys t
timeout 10 xdotool search --sync --onlyvisible --name '^Tape$' >/dev/null ||
    e2e_fail "Alt+V T did not open the tape window"
xdotool windowfocus --sync "$E2E_WIN"
e2e_keys 2 Return 3 asterisk q
e2e_expect_x 2.4494897427831781
echo "ok: the steps are typed with the tape window open"

"$E2E_CLOSE" "$E2E_WIN"
e2e_wait_exit
[ -f "$XDG_CONFIG_HOME/vexilo/vexilo.tape" ] || e2e_fail "no tape file beside the state file"
grep -qx 'sqrt' "$XDG_CONFIG_HOME/vexilo/vexilo.tape" || e2e_fail "the tape file lacks the steps"
echo "ok: the close button kept the tape in vexilo.tape"

e2e_start_vexilo
timeout 10 xdotool search --sync --onlyvisible --name '^Tape$' >/dev/null ||
    e2e_fail "the tape window did not open again at the start"
echo "ok: the tape window opens again at the start"
# Copy of the tape window (Alt+C with it active) brings its lines out.
tape=$(xdotool search --onlyvisible --name '^Tape$' | head -n 1)
xdotool windowactivate --sync "$tape" 2>/dev/null || xdotool windowfocus --sync "$tape"
sleep 0.2
e2e_keys alt+c
e2e_poll 5 sh -c 'xclip -selection clipboard -o 2>/dev/null | grep -qx sqrt' ||
    e2e_fail "the tape after the restart does not hold the steps: $(xclip -selection clipboard -o 2>/dev/null)"
echo "ok: the tape goes on with the steps of the run before"
e2e_stop_vexilo
