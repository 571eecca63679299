#!/usr/bin/env bash
# The keyboard on a desktop with a window manager, as a person types: Alt
# with a letter opens a menu and is never a calculator key, also in the
# stack window; fast strokes all count and a held key acts once, each key as
# soon as it is let go; F5, F6 and F7 are r/s, xeq and gto, and a typed
# letter names the label; the tape window's buttons are reached by Tab and
# by their letters with Alt.
source "$(dirname "$0")/e2e/lib.sh"

[ -x "$E2E_BUILD/bin/vexilo-close-window" ] || e2e_skip "no vexilo-close-window (built without xcb)"
e2e_start_x
setxkbmap -layout us 2>/dev/null || true
e2e_start_wm
e2e_start_vexilo

# e2e_window NAME: the id of our visible window of that name, waiting for it.
e2e_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
# A popup menu is open: a window of ours more than the calculator's.
menu_open() {
    [ "$(xdotool search --onlyvisible --class vexilo 2>/dev/null | wc -l)" -ge "$1" ]
}

# Alt+C does not clear x, Alt+Q takes no square root.
e2e_keys 9
xdotool key alt+c alt+q
e2e_expect_x 9
echo "ok: Alt+C and Alt+Q are no calculator keys"
# Alt+V opens the View menu; S there is its Stack.
xdotool key alt+v
e2e_poll 5 menu_open 2 || e2e_fail "Alt+V did not open the View menu"
e2e_keys s
stack=$(e2e_window Stack) || e2e_fail "Alt+V, S did not open the stack window"
echo "ok: Alt+V, S opens the stack window"

# In the stack window, activated as the window manager does: Alt+C clears
# nothing; Alt+E opens the calculator's Edit menu, whose P is Copy.
xdotool windowactivate --sync "$stack"
xdotool key alt+c
e2e_expect_x 9
printf 'e2e-sentinel' | xclip -selection clipboard -i
xdotool windowactivate --sync "$stack"
xdotool key alt+e
e2e_poll 5 menu_open 3 || e2e_fail "Alt+E in the stack window did not open the Edit menu"
e2e_keys p
e2e_poll 5 e2e_clipboard_is 9 || e2e_fail "Edit, Copy from the stack window gave '$(e2e_clipboard)'"
echo "ok: Alt in the stack window opens the calculator's menu, and only that"

# Strokes as fast as xdotool sends them: every one counts, none is taken
# for a repeat of the one before, the same key included.
xdotool windowactivate --sync "$E2E_WIN"
e2e_keys c
xdotool key --delay 0 1 2 3 3 3 4
e2e_expect_x 123334
# A key held with the X server's auto-repeat acts once, when let go.
xdotool keydown 5
sleep 1.2
xdotool keyup 5
e2e_expect_x 1233345
# One key pressed before the last is let go: both, in their order.
xdotool keydown 6 keydown 7 keyup 6 keyup 7
e2e_expect_x 123334567
echo "ok: fast strokes, a held key and overlapping keys"

# A program from the keyboard: F5 chooses the file, then runs it; F6 and
# F7 wait for a label, which a typed letter names. (The stack window is
# closed first, as its close button does: the file dialog is then the one
# window beside the calculator.)
"$E2E_BUILD/bin/vexilo-close-window" "$stack"
e2e_poll 5 sh -c "[ \$(xdotool search --onlyvisible --name '^Stack\$' 2>/dev/null | wc -l) = 0 ]" ||
    e2e_fail "the stack window did not close"
program=$E2E_TMP/letters.txt
printf 'lbl A\n1\nstop\nlbl C\n3\nstop\nlbl L\n12\nstop\n' >"$program"
e2e_keys F5
dialog=$(e2e_wait_dialog)
e2e_choose_file "$dialog" "$program" || e2e_fail "the file dialog did not take the program"
xdotool windowactivate --sync "$E2E_WIN"
e2e_keys F5
e2e_expect_x 1
e2e_keys F6 c
e2e_expect_x 3
e2e_keys F7 l
e2e_expect_x 12
e2e_keys F6 a
e2e_expect_x 1
echo "ok: F5, F6 and F7 with typed labels"

# The tape window: Tab reaches Copy, Enter presses it; Alt+L is Clear;
# Escape gives the keyboard back to the calculator.
xdotool key alt+v
e2e_poll 5 menu_open 2 || e2e_fail "Alt+V did not open the View menu"
e2e_keys t
tape=$(e2e_window Tape) || e2e_fail "Alt+V, T did not open the tape window"
xdotool windowactivate --sync "$tape"
printf 'e2e-sentinel' | xclip -selection clipboard -i
e2e_keys Tab Return
e2e_poll 5 sh -c "xclip -o -selection clipboard 2>/dev/null | grep -qx 'rem ran the program (xeq A)'" ||
    e2e_fail "Tab, Enter in the tape window did not copy the tape: '$(e2e_clipboard)'"
echo "ok: Tab and Enter press the tape window's Copy"
xdotool key alt+l
printf 'e2e-sentinel' | xclip -selection clipboard -i
xdotool key alt+c
e2e_poll 5 sh -c "[ \"\$(xclip -o -selection clipboard 2>/dev/null)\" != e2e-sentinel ]" ||
    e2e_fail "Alt+C in the tape window did not copy"
! e2e_clipboard | grep -q 'rem ran the program' || e2e_fail "Alt+L did not clear the tape: '$(e2e_clipboard)'"
echo "ok: Alt+L and Alt+C press Clear and Copy"
# (Return is then the calculator's ENTER, not the tape window's Copy.)
e2e_keys Tab Escape 4 Return 5 KP_Add
e2e_expect_x 9
echo "ok: Escape gives the keyboard back to the calculator"
