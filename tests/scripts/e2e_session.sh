#!/usr/bin/env bash
# A session as a person has it, on a real X server: typing a calculation,
# clicking keys at their places, choosing in a dialog of the ctrl layer,
# switching off with the off button; then the state file it saved.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
e2e_start_vexilo

# Typed: digits, ENTER, the keypad's +, then Q for sqrt.
e2e_keys 1 2 Return 3 KP_Add
e2e_expect_x 15
e2e_keys 1 6 q
e2e_expect_x 4

# Clicked: 2 ENTER 5 X.
for id in 50 13 53 106; do e2e_click "$id"; done
e2e_expect_x 10

# ctrl, sign opens the Angle dialog; Radians and OK.
e2e_click 17
e2e_click 71
dialog=$(e2e_wait_dialog)
# It opens over the main window, centred across and below the display line
# (at its template's place down, so the result stays in view); the main
# window takes no clicks meanwhile (the ctrl key beside it stays off).
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D_/')"
dx=$((D_X + D_WIDTH / 2 - E2E_X - E2E_W / 2))
read -r fx fy fw fh < <(e2e_rect main 101) || e2e_fail "no display frame in template 300"
read -r cw ch < <(e2e_client_size main)
frame_bottom=$((E2E_Y + E2E_H - ch + fy + fh))
[ "${dx#-}" -le 2 ] || e2e_fail "the Angle dialog is $dx off the main window's centre"
[ "$D_Y" -ge "$frame_bottom" ] && [ "$D_Y" -lt $((E2E_Y + E2E_H)) ] ||
    e2e_fail "the Angle dialog's top $D_Y is not below the display frame ($frame_bottom)"
echo "ok: the Angle dialog stands over the main window, below the display line"
e2e_click 17
e2e_read_pixels 200 angle
e2e_click_in "$dialog" angle 602 4
e2e_click_in "$dialog" angle 1 4
e2e_poll 5 e2e_no_dialog || e2e_fail "the Angle dialog did not close"
echo "ok: the Angle dialog closed"

# A number being typed, then the off button.
e2e_keys 1 period 5
e2e_click 70
e2e_wait_exit
echo "ok: switched off"

[ -f "$E2E_INI" ] || e2e_fail "no vexilo.ini was saved"
e2e_expect_ini "Display Buffer" Display " 1.5_"
e2e_expect_ini "Stack Registers" "Stack[0]" 10
e2e_expect_ini "Stack Registers" "Stack[1]" 10
e2e_expect_ini "Stack Registers" "Stack[2]" 4
e2e_expect_ini "Stack Registers" "Stack[3]" 15
e2e_expect_ini "Stack Registers" "Stack[4]" 5
e2e_expect_ini "Status Flags" "Status[5]" 602
e2e_expect_ini "Keystroke Buffer" "Last Key" 5
e2e_expect_ini "Status Flags" "Status[10]" 0
