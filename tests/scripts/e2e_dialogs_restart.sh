#!/usr/bin/env bash
# Dialogs and a restart as a person has them, on a real X server: a base
# change shows x in the new base; the Return that confirms a dialog (the
# Angle and Convert dialogs, the file dialog of r/s) is the dialog's, not
# ENTER in the calculator; the window's close button (as a window manager
# sends it) saves the whole state, and the next start keeps the modes.
source "$(dirname "$0")/e2e/lib.sh"

E2E_CLOSE=$E2E_BUILD/bin/vexilo-close-window
[ -x "$E2E_CLOSE" ] || e2e_skip "no $E2E_CLOSE (built without xcb)"

e2e_start_x
e2e_start_vexilo

# e2e_dialog_keys KEY...: waits for a dialog, gives it the keyboard and types
# the keys into it; then waits until it has closed.
e2e_dialog_keys() {
    local dialog
    dialog=$(e2e_wait_dialog)
    xdotool windowfocus --sync "$dialog"
    e2e_keys "$@"
    e2e_poll 5 e2e_no_dialog || e2e_fail "the dialog did not close after $*"
    xdotool windowfocus --sync "$E2E_WIN"
}

# 255, ctrl, /: the Base dialog; Alt+H chooses hexadecimal (the desktop
# maps and draws the dialog meanwhile); OK. x is still 255 (copy writes
# decimal), and it survives ENTER.
e2e_keys 2 5 5 Return Control_L slash
e2e_dialog_keys alt+h Return
e2e_expect_x 255
e2e_keys Return
e2e_expect_x 255
echo "ok: the base change kept x"
e2e_keys Control_L slash
e2e_dialog_keys alt+d Return

# 1 ENTER 2 ENTER 7, ctrl, sign: the Angle dialog; Return closes it. The
# release of that Return reaches the calculator, which does nothing with
# it: + adds 2 and 7.
e2e_keys c 1 Return 2 Return 7 Control_L g
e2e_dialog_keys Return
e2e_keys KP_Add
e2e_expect_x 9
# ctrl, 7: the Convert dialog; C (°C to °F) and Return: 9 °C is 48.2 °F,
# and + adds it to the 1 below it.
e2e_keys Control_L 7
e2e_dialog_keys c Return
e2e_keys KP_Add
e2e_expect_x 49.2
# r/s opens the file dialog: a file name and Return choose the program.
printf 'rem nothing to do\n' >"$E2E_TMP/quiet.txt"
e2e_keys c 5 Return 3
e2e_click 136
dialog=$(e2e_wait_dialog)
e2e_choose_file "$dialog" "$E2E_TMP/quiet.txt" || e2e_fail "the file dialog did not close"
xdotool windowfocus --sync "$E2E_WIN"
e2e_keys KP_Add
e2e_expect_x 8
echo "ok: the Return of a dialog is not ENTER"

# Radians (ctrl, sign, R) and fixed display (ctrl, E, F; 6 digits), then
# the window's close button. This run started with an empty last-key line,
# which the close writes again; the modes come back all the same.
e2e_keys c Control_L g
e2e_dialog_keys r Return
e2e_keys Control_L e
e2e_dialog_keys f Return
"$E2E_CLOSE" "$E2E_WIN" || e2e_fail "the close request could not be sent"
e2e_wait_exit
echo "ok: the close button closed the calculator"
e2e_expect_ini "Keystroke Buffer" "Last Key" ""
e2e_expect_ini "Status Flags" "Status[5]" 602
e2e_start_vexilo
# asin 1 (ctrl, sin) in radians, fixed with 6 digits: 1.570796.
e2e_keys 1 Control_L i
e2e_expect_x 1.570796
echo "ok: the next start kept radians and the fixed display"
