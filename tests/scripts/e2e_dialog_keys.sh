#!/usr/bin/env bash
# The calculator's dialogs by keyboard alone, on a real X server: Tab and
# Shift+Tab move the focus, the arrow keys choose within a group, Space
# presses the focused button when let go, Enter is OK and Escape Cancel
# (which the mode dialogs ignore); a focused list box moves its selection
# with the arrows, Home and End. None of these keys reaches the calculator:
# after them + adds x to the 0 below it.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
e2e_start_vexilo

# e2e_in_dialog KEY...: waits for a dialog, gives it the keyboard and types
# the keys into it.
e2e_in_dialog() {
    local dialog
    dialog=$(e2e_wait_dialog)
    xdotool windowfocus --sync "$dialog"
    e2e_keys "$@"
}
e2e_dialog_gone() {
    e2e_poll 5 e2e_no_dialog || e2e_fail "the dialog did not close after $*"
    xdotool windowfocus --sync "$E2E_WIN"
}

# 12, ctrl, /: the Base dialog with the focus on Decimal. Down, Down is
# octal; Tab goes to OK, Shift+Tab back to Octal, Up is hexadecimal and
# Down octal again; Escape leaves the dialog open; Tab and Space close it
# with OK.
e2e_keys 1 2 Control_L slash
e2e_in_dialog Down Down Tab shift+Tab Up Down Escape
sleep 0.3
e2e_find_dialog >/dev/null || e2e_fail "Escape closed the Base dialog"
echo "ok: Escape leaves the Base dialog open"
e2e_keys Tab space
e2e_dialog_gone "Tab space"
e2e_expect_x 12
echo "ok: the Base dialog by Tab, the arrows and Space"

# ctrl, E: the Display dialog. Down is Fixed, Tab goes to the digits list,
# End and Home go to its ends, Down twice to 3 digits; Return is OK.
e2e_keys Control_L e
e2e_in_dialog Down Tab End Home Down Down Return
e2e_dialog_gone "the Display dialog's keys"
e2e_keys KP_Add
e2e_expect_x 12

# ctrl, 6: the Flags dialog. Space sets flag 0; Down, Down and Space flag 2;
# Return closes it.
e2e_keys Control_L 6
e2e_in_dialog space Down Down space Return
e2e_dialog_gone "the Flags dialog's keys"

# ctrl, -: the Memory dialog; Down chooses Variables, Return opens the
# Variables dialog (empty: A is 0), whose Cancel Escape is.
e2e_keys Control_L minus
e2e_in_dialog Down Return
e2e_poll 5 e2e_find_dialog_to "$E2E_TMP/variables" || e2e_fail "no Variables dialog"
e2e_keys Escape
e2e_dialog_gone "Escape in the Variables dialog"
e2e_keys KP_Add
e2e_expect_x 12
echo "ok: Return and Escape closed the dialogs and did not reach the calculator"

e2e_keys Control_L c
e2e_wait_exit
e2e_expect_ini "Status Flags" "Status[11]" 209
e2e_expect_ini "Status Flags" "Status[12]" 1101
e2e_expect_ini "Status Flags" "Status[13]" 3
e2e_expect_ini "Program Flags" "ProgramFlags[0]" 1
e2e_expect_ini "Program Flags" "ProgramFlags[1]" 0
e2e_expect_ini "Program Flags" "ProgramFlags[2]" 1
