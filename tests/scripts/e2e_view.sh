#!/usr/bin/env bash
# The View menu as a person uses it, on a real X server: Alt+V S opens the
# stack window at the calculator's right, and the calculator keeps the
# keyboard; the window follows the steps; keys typed while it has the
# keyboard are the calculator's, Alt+V T there opens the tape window;
# choosing Stack again keeps one window; its close button (as a window
# manager sends it) closes it; the tape's Clear and Copy reach the desktop
# clipboard; the calculator's closing closes both.
source "$(dirname "$0")/e2e/lib.sh"

E2E_CLOSE=$E2E_BUILD/bin/vexilo-close-window
[ -x "$E2E_CLOSE" ] || e2e_skip "no $E2E_CLOSE (built without xcb)"

e2e_start_x
e2e_start_vexilo

# e2e_window NAME: the id of our visible window of that name, waiting for it.
e2e_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
e2e_count() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l
}
focused_is() {
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

e2e_keys 3 Return 4
e2e_keys alt+v
sleep 0.2
e2e_keys s
stack=$(e2e_window Stack) || e2e_fail "Alt+V S did not open the stack window"
echo "ok: View > Stack opens the stack window"
eval "$(xdotool getwindowgeometry --shell "$stack")"
[ "$X" -ge $((E2E_X + E2E_W)) ] || e2e_fail "the stack window stands at $X, over the calculator (right edge $((E2E_X + E2E_W)))"
[ "$Y" = "$E2E_Y" ] || e2e_fail "the stack window's top is $Y, the calculator's $E2E_Y"
echo "ok: it stands at the calculator's right"
e2e_poll 2 focused_is "$E2E_WIN" || e2e_fail "the stack window took the keyboard"
echo "ok: the calculator keeps the keyboard"

# The calculator takes the keys; the window follows the step.
shots=no
if e2e_have_shots; then shots=yes; fi
[ $shots = yes ] && e2e_shot "$E2E_TMP/stack-before.png" "$stack"
e2e_keys plus
e2e_expect_x 7
if [ $shots = yes ]; then
    e2e_poll 5 sh -c "import -window $stack $E2E_TMP/stack-after.png && ! compare -metric AE $E2E_TMP/stack-before.png $E2E_TMP/stack-after.png null: 2>/dev/null" ||
        e2e_fail "the stack window did not change after a step"
    echo "ok: the stack window follows the step"
fi

# Keys typed while the stack window has the keyboard are the calculator's
# (the copy key of e2e_expect_x too), and Alt+V T opens the tape window.
xdotool windowfocus --sync "$stack"
e2e_keys 5 Return 6 asterisk
e2e_expect_x 30
echo "ok: keys typed into the stack window reach the calculator"
e2e_keys alt+v
sleep 0.2
e2e_keys t
tape=$(e2e_window Tape) || e2e_fail "Alt+V T in the stack window did not open the tape window"
e2e_expect_x 30
echo "ok: Alt+V T in the stack window opens the tape; x stays"

# Stack again: the one window. Its close button closes it alone.
xdotool windowfocus --sync "$E2E_WIN"
e2e_keys alt+v
sleep 0.2
e2e_keys s
sleep 0.3
[ "$(e2e_count Stack)" = 1 ] || e2e_fail "View > Stack again made another window"
"$E2E_CLOSE" "$stack"
e2e_poll 5 sh -c "[ \$(xdotool search --onlyvisible --name '^Stack\$' 2>/dev/null | wc -l) = 0 ]" ||
    e2e_fail "the close button did not close the stack window"
kill -0 "$E2E_VEXILO_PID" || e2e_fail "the calculator ended with the stack window"
echo "ok: the close button closes the stack window"

# The tape: Copy puts the steps on the desktop clipboard, in the program
# language ("x" multiplied, leaving 30); after Clear it holds only the start.
e2e_read_pixels 9200 tape
printf 'e2e-sentinel' | xclip -selection clipboard -i
e2e_click_in "$tape" tape 9202 0
e2e_poll 5 sh -c "[ \"\$(xclip -o -selection clipboard 2>/dev/null)\" != e2e-sentinel ]" ||
    e2e_fail "Copy did not reach the desktop clipboard"
e2e_clipboard | grep -qx "rem x = 30" || e2e_fail "the tape lacks the step that left 30: '$(e2e_clipboard)'"
e2e_clipboard | head -1 | grep -qx "program tape" || e2e_fail "the tape does not begin as a program: '$(e2e_clipboard)'"
printf 'e2e-sentinel' | xclip -selection clipboard -i
e2e_click_in "$tape" tape 9203 0
e2e_click_in "$tape" tape 9202 0
e2e_poll 5 sh -c "[ \"\$(xclip -o -selection clipboard 2>/dev/null)\" != e2e-sentinel ]" ||
    e2e_fail "Copy after Clear did not reach the desktop clipboard"
! e2e_clipboard | grep -q "^rem x = " || e2e_fail "the cleared tape still holds steps: '$(e2e_clipboard)'"
echo "ok: Clear and Copy"

# The calculator's closing (its off key) closes the tape window too.
xdotool windowfocus --sync "$E2E_WIN"
e2e_click 70
e2e_wait_exit
[ "$(e2e_count Tape)" = 0 ] || e2e_fail "the tape window stayed"
echo "ok: closing the calculator closes its windows"
