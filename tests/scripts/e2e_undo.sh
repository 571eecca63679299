#!/usr/bin/env bash
# Undo and redo on a real X server: Ctrl+Z takes back the last step, Ctrl+Y
# and Ctrl+Shift+Z take it again, Edit, Undo and Edit, Redo (chosen from the
# keyboard) do the same, and nothing happens while there is nothing to undo
# or redo; a dialog that ended with OK is one step.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
setxkbmap -layout us 2>/dev/null || true
e2e_start_vexilo

# Nothing to undo yet: Ctrl+Z does nothing.
xdotool key ctrl+z
e2e_keys 1 2 Return 3 KP_Add
e2e_expect_x 15

# Ctrl+Z: the 3 is being typed again, on top of 12; times gives 36.
xdotool key ctrl+z
e2e_keys KP_Multiply
e2e_expect_x 36
echo "ok: Ctrl+Z took back the sum"
# Ctrl+Z and Ctrl+Y: the product again.
xdotool key ctrl+z ctrl+y
e2e_expect_x 36
echo "ok: Ctrl+Y redid it"
xdotool key ctrl+z ctrl+shift+z
e2e_expect_x 36
echo "ok: Ctrl+Shift+Z redid it"

# Edit, Undo from the keyboard (Alt+E, U); minus after it works on 12 and 3.
xdotool key alt+e
e2e_poll 5 e2e_find_dialog >/dev/null || e2e_fail "Alt+E did not open the Edit menu"
e2e_keys u
e2e_poll 5 e2e_no_dialog || e2e_fail "Edit, Undo did not close the menu"
e2e_keys KP_Subtract
e2e_expect_x 9
echo "ok: Edit, Undo took back the product"
# The new step left nothing to redo: Edit, Redo is grayed and U does nothing
# either way; Ctrl+Y does nothing.
xdotool key alt+e
e2e_poll 5 e2e_find_dialog >/dev/null || e2e_fail "Alt+E did not open the Edit menu"
e2e_keys r
sleep 0.3
e2e_keys Escape Escape
e2e_poll 5 e2e_no_dialog || e2e_fail "Escape did not close the Edit menu"
xdotool key ctrl+y
e2e_expect_x 9
echo "ok: nothing to redo after a new step"

# ctrl, 7: the Convert dialog; C converts, Enter is OK. One Ctrl+Z takes
# it all back: the ctrl that opened the dialog is part of the step.
e2e_keys Control_L 7
dialog=$(e2e_wait_dialog)
xdotool windowfocus --sync "$dialog"
e2e_keys c Return
e2e_poll 5 e2e_no_dialog || e2e_fail "the Convert dialog did not close"
xdotool windowfocus --sync "$E2E_WIN"
e2e_expect_x 48.2
xdotool key ctrl+z
e2e_expect_x 9
echo "ok: ctrl and the conversion were one step"

# Once more: the minus is taken back, 3 is typed on top of 12 again.
xdotool key ctrl+z
e2e_keys KP_Add
e2e_expect_x 15
e2e_stop_vexilo
e2e_expect_ini "Stack Registers" "Stack[0]" 15
e2e_expect_ini "Stack Registers" "Stack[1]" 0
