#!/usr/bin/env bash
# The program file on a real X server: r/s without a program opens the Open
# dialog, a typed file name loads the program and r/s runs it (its beep
# rings the X server's bell, and the calculator goes on); a quit
# request (SIGTERM, as at logout) while the Open dialog is up cancels it
# and closes the calculator with its state saved.
source "$(dirname "$0")/e2e/lib.sh"

printf '2\nx\nbeep\n1\n+\n' >"$E2E_TMP/double.txt"

e2e_start_x
e2e_start_vexilo
e2e_keys 2 0 Return

e2e_click 136
dialog=$(e2e_wait_dialog)
echo "ok: r/s opened the Open dialog"
# The keyboard goes to the dialog before typing, as a window manager gives
# it (under load the first characters could reach the main window).
e2e_choose_file "$dialog" "$E2E_TMP/double.txt" || e2e_fail "the Open dialog did not close"
e2e_click 136
e2e_expect_x 41

# ctrl, r/s ("prgm") asks for a new program file; a quit request comes.
e2e_click 17
e2e_click 136
dialog=$(e2e_wait_dialog)
kill -TERM "$E2E_VEXILO_PID"
e2e_wait_exit
echo "ok: SIGTERM with the Open dialog up ended the calculator"
e2e_expect_ini "Display Buffer" Display " 41"
e2e_expect_ini "Stack Registers" "Stack[0]" 41
