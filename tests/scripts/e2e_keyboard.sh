#!/usr/bin/env bash
# The keyboard as a person uses it, on a real X server: a held key only
# keeps its button pushed and acts once when released; the shifted and
# punctuation keys of the US layout; the numeric keypad with and without
# Num Lock; the menu opened with Alt leaves no key pressed; other layouts
# reach the keys through their positions (scan codes); where the locale
# writes a decimal comma, the comma key types the decimal point.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
setxkbmap -layout us 2>/dev/null || true
e2e_start_vexilo

# Holding 7: pushed while held (the X server repeats it), nothing typed yet;
# released: one 7.
shots=no
if e2e_have_shots; then shots=yes; fi
[ $shots = yes ] && e2e_crop 55 "$E2E_TMP/seven-up.png"
xdotool keydown 7
sleep 0.7
if [ $shots = yes ]; then
    e2e_crop 55 "$E2E_TMP/seven-held.png"
    ! e2e_same_picture "$E2E_TMP/seven-up.png" "$E2E_TMP/seven-held.png" ||
        e2e_fail "the 7 button should be drawn pushed while the key is held"
    echo "ok: the held key's button is pushed"
fi
e2e_expect_x 0
xdotool keyup 7
e2e_expect_x 7
if [ $shots = yes ]; then
    e2e_crop 55 "$E2E_TMP/seven-released.png"
    e2e_same_picture "$E2E_TMP/seven-up.png" "$E2E_TMP/seven-released.png" ||
        e2e_fail "the 7 button should be released with the key"
    echo "ok: the released key's button is up"
fi

# Shift held across the key: Shift+= is +, Shift+8 is X; / divides, -
# subtracts, . is the point.
e2e_keys Return 5
xdotool keydown Shift_L key equal keyup Shift_L
e2e_expect_x 12
e2e_keys 4
xdotool keydown Shift_L key 8 keyup Shift_L
e2e_expect_x 48
e2e_keys 1 period 5 slash
e2e_expect_x 32
e2e_keys 2 minus
e2e_expect_x 30

# The numeric keypad with Num Lock: digits, the point, its operators and
# its Enter. (The keys are named by their Num Lock-off symbols so that
# xdotool leaves Num Lock alone; with Num Lock on they are the digits.)
xdotool key Num_Lock
e2e_keys KP_End KP_Down KP_Enter KP_Next KP_Add
e2e_expect_x 15
e2e_keys KP_Left KP_Delete KP_Begin KP_Multiply KP_Up KP_Divide KP_Down KP_Subtract
e2e_expect_x 6.4375
# Without Num Lock they are cursor keys, which the calculator does not take
# (the + still adds y, 30).
xdotool key Num_Lock
e2e_keys KP_End KP_Down KP_Add
e2e_expect_x 36.4375

# Alt+E opens the Edit menu from the keyboard; Escape twice closes it and
# leaves the menu bar. No key stays pushed, and typing works again.
[ $shots = yes ] && e2e_crop 69 "$E2E_TMP/e-up.png"
xdotool key alt+e
e2e_poll 5 sh -c "[ \$(xdotool search --onlyvisible --class vexilo | wc -l) -ge 2 ]" ||
    e2e_fail "Alt+E did not open the Edit menu"
echo "ok: Alt+E opened the Edit menu"
e2e_keys Escape Escape
e2e_poll 5 sh -c "[ \$(xdotool search --onlyvisible --class vexilo | wc -l) -eq 1 ]" ||
    e2e_fail "Escape did not close the Edit menu"
if [ $shots = yes ]; then
    e2e_crop 69 "$E2E_TMP/e-after.png"
    e2e_same_picture "$E2E_TMP/e-up.png" "$E2E_TMP/e-after.png" ||
        e2e_fail "the E button stays pushed after the menu"
    echo "ok: no key pushed after the menu"
fi
e2e_keys 9 Return
e2e_expect_x 9
# Alt+E, then P chooses Copy.
e2e_keys 2 5
printf 'e2e-sentinel' | xclip -selection clipboard -i
xdotool key alt+e
e2e_poll 5 sh -c "[ \$(xdotool search --onlyvisible --class vexilo | wc -l) -ge 2 ]" ||
    e2e_fail "Alt+E did not open the Edit menu"
e2e_keys p
e2e_poll 5 e2e_clipboard_is 25 || e2e_fail "Edit, Copy gave '$(e2e_clipboard)'"
echo "ok: Edit, Copy from the keyboard"
e2e_keys KP_Add
e2e_expect_x 34

# German layout: the letters are the layout's (the key marked Y is y^x),
# the digits keep their places, Shift with the 8 key (marked "(") is X.
if setxkbmap -layout de 2>/dev/null; then
    e2e_keys 6 Return 7
    xdotool keydown Shift_L key 8 keyup Shift_L
    e2e_expect_x 42
    e2e_keys 2 Return 1 0 y
    e2e_expect_x 1024
    # French layout: the digit row without Shift types digits by position.
    setxkbmap -layout fr
    e2e_keys ampersand eacute Return egrave KP_Add
    e2e_expect_x 19
    setxkbmap -layout us
else
    echo "SKIPPED: other layouts (setxkbmap cannot load them)"
fi

# Shift let go before its key, as xdotool's key and type, on-screen
# keyboards and fast typists do: the key does what it did when pressed, and
# its button is released. (The + button is pictured before and after.)
[ $shots = yes ] && e2e_crop 107 "$E2E_TMP/plus-up.png"
e2e_keys c 5 Return 7
xdotool key shift+equal
e2e_expect_x 12
if [ $shots = yes ]; then
    e2e_crop 107 "$E2E_TMP/plus-after.png"
    e2e_same_picture "$E2E_TMP/plus-up.png" "$E2E_TMP/plus-after.png" ||
        e2e_fail "the + button stays pushed after Shift+= with Shift let go first"
    echo "ok: the + button is released"
fi
xdotool type --delay 40 "3+"
e2e_expect_x 15
e2e_keys 2
xdotool key shift+8
e2e_expect_x 30
e2e_keys 3
xdotool type --delay 40 "*"
e2e_expect_x 90
# In hexadecimal base Shift+C is clear x, C alone the digit C.
e2e_keys Control_L slash
dialog=$(e2e_wait_dialog)
e2e_keys alt+h Return
e2e_poll 5 e2e_no_dialog || e2e_fail "the Base dialog did not close"
e2e_keys c
xdotool key shift+c
e2e_expect_x 0
e2e_keys Control_L slash
dialog=$(e2e_wait_dialog)
e2e_keys alt+d Return
e2e_poll 5 e2e_no_dialog || e2e_fail "the Base dialog did not close"

# Ctrl with another key is a chord: Ctrl+C and Ctrl+Insert copy, Ctrl+V and
# Shift+Insert paste, others do nothing, and the ctrl layer stays off (C in
# the ctrl layer would switch the calculator off, V compute % chg).
e2e_keys c 4 2
printf 'e2e-sentinel' | xclip -selection clipboard -i
xdotool key ctrl+c
e2e_poll 5 e2e_clipboard_is 42 || e2e_fail "Ctrl+C copied '$(e2e_clipboard)'"
echo "ok: Ctrl+C copies"
e2e_keys 5
printf 'e2e-sentinel' | xclip -selection clipboard -i
xdotool key ctrl+Insert
e2e_poll 5 e2e_clipboard_is 425 || e2e_fail "Ctrl+Insert copied '$(e2e_clipboard)'"
echo "ok: Ctrl+Insert copies"
e2e_keys Return 8
printf '1.5' | xclip -selection clipboard -i
sleep 0.3
xdotool key ctrl+v
sleep 0.2
e2e_keys KP_Add
e2e_expect_x 426.5
e2e_keys Return
printf '2.5' | xclip -selection clipboard -i
sleep 0.3
xdotool key shift+Insert
sleep 0.2
e2e_keys KP_Add
e2e_expect_x 429
xdotool key ctrl+q ctrl+8
e2e_keys 1 KP_Add
e2e_expect_x 430
kill -0 "$E2E_VEXILO_PID" 2>/dev/null || e2e_fail "a chord closed the calculator"

# In a locale that writes a decimal point the comma key types nothing.
e2e_keys c 1 comma 5
e2e_expect_x 15
e2e_stop_vexilo

# In one that writes a decimal comma (German) it types the decimal point,
# as the point key does, and so does the keypad's decimal key, which the
# German layout marks with a comma. (A fresh state: the last one was
# saved in the middle of typing 15.) Copy writes x there with a decimal
# comma too.
rm -f "$E2E_INI"
e2e_start_vexilo LC_ALL=de_DE.UTF-8
e2e_keys 1 comma 5
e2e_expect_x 1,5
e2e_keys Return 2 period 5 KP_Add
e2e_expect_x 4
if setxkbmap -layout de 2>/dev/null; then
    e2e_keys 1 comma 2 5 KP_Add
    e2e_expect_x 5,25
    # With Num Lock the keypad's decimal key (named by its Num Lock-off
    # symbol) is the German keypad's comma.
    xdotool key Num_Lock
    e2e_keys 3 KP_Delete 5 KP_Add
    xdotool key Num_Lock
    e2e_expect_x 8,75
    setxkbmap -layout us
else
    echo "SKIPPED: the German layout (setxkbmap cannot load it)"
fi
