#!/usr/bin/env bash
# Copy, then paste, as a person does it on a desktop with a window manager,
# with the real clipboard and xclip as the other program: the calculator's
# own copy enables Paste at once, and a number pasted after a result pushes
# the result up the stack as a typed number does.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
e2e_start_wm
e2e_start_vexilo
xdotool windowactivate --sync "$E2E_WIN" 2>/dev/null || true

# The paste button is drawn disabled while the clipboard holds no text.
shots=no
e2e_have_shots && shots=yes
if [ $shots = yes ]; then
    e2e_poll 5 e2e_paste_looks disabled || e2e_fail "the paste button should start disabled"
    echo "ok: paste starts disabled"
fi

# 2 ENTER 3 + gives 5; Ctrl+C puts it on the clipboard, where another
# program reads it, and Paste is enabled by it alone.
e2e_keys 2 Return 3 KP_Add
e2e_keys ctrl+c
e2e_poll 5 e2e_clipboard_is 5 || e2e_fail "Ctrl+C gave '$(e2e_clipboard)'"
echo "ok: xclip reads the calculator's copy"
if [ $shots = yes ]; then
    e2e_poll 5 e2e_paste_looks enabled || e2e_fail "the calculator's own copy left Paste disabled"
    echo "ok: the calculator's own copy enables Paste"
fi
# Ctrl+V right after: the 5 is pasted over the result 5, which goes to y;
# + then adds them.
e2e_keys ctrl+v KP_Add
e2e_expect_x 10
# Ctrl+Insert, then Shift+Insert and +: the same.
e2e_keys ctrl+Insert shift+Insert KP_Add
e2e_expect_x 20

# Paste after a result keeps the result: 2 ENTER 3 +, then another
# program's 10 pasted with the button, then + gives 15.
e2e_keys c 2 Return 3 KP_Add
printf '10' | xclip -selection clipboard -i
if [ $shots = yes ]; then
    e2e_poll 5 e2e_paste_looks enabled || e2e_fail "another program's text left Paste disabled"
fi
e2e_click 83
e2e_keys KP_Add
e2e_expect_x 15
# Edit > Paste from the menu bar, with the mouse, then a key right after.
e2e_keys c 4 Return 4 KP_Add
printf '2' | xclip -selection clipboard -i
e2e_click_at $((E2E_X + 17)) $((E2E_Y + 8))
e2e_poll 5 e2e_find_dialog >/dev/null || e2e_fail "the Edit menu did not open"
e2e_click_at $((E2E_X + 25)) $((E2E_Y + 59))
e2e_poll 5 e2e_no_dialog || e2e_fail "the Edit menu did not close"
e2e_keys KP_Multiply
e2e_expect_x 16

# A text that is not a number is refused: x stays, and ENTER's copy is
# still replaced by the next number (3 + 7).
e2e_keys c 7 Return
printf '$12' | xclip -selection clipboard -i
e2e_keys ctrl+v 3 KP_Add
e2e_expect_x 10

# While a number is typed, paste replaces it: 6 ENTER 9, paste 4, + is 10.
e2e_keys c 6 Return 9
printf '4' | xclip -selection clipboard -i
e2e_keys ctrl+v KP_Add
e2e_expect_x 10
kill -0 "$E2E_VEXILO_PID" 2>/dev/null || e2e_fail "the calculator ended"

# Thousands grouped as the locale groups them: with a decimal point, the
# comma groups. (A key acts when it is released, and the screen holds a
# release back a moment for an auto-repeat: Shift, which does nothing, lets
# the paste act before e2e_expect_x's own copy comes in.)
e2e_keys c
printf '1,234.50' | xclip -selection clipboard -i
e2e_keys ctrl+v Shift_L
e2e_expect_x 1234.5
e2e_stop_vexilo

# Where the locale writes a decimal comma, the comma is the decimal point
# and a point groups thousands; copy writes the comma too.
e2e_start_vexilo LC_ALL=de_DE.UTF-8
e2e_keys c
printf '1.234,5' | xclip -selection clipboard -i
e2e_keys ctrl+v Shift_L
e2e_expect_x 1234,5
printf '2,5' | xclip -selection clipboard -i
e2e_keys ctrl+v KP_Add
e2e_expect_x 1237
