#!/usr/bin/env bash
# A program that runs for a while on a real X server: the display line
# follows it while it runs (at the screen's pace, not every line), a click
# on r/s stops it at once, and the display line then shows the x it
# stopped with, as ENTER would show it again.
source "$(dirname "$0")/e2e/lib.sh"
e2e_have_shots || e2e_skip "ImageMagick's import is not installed"

# Adds 1 to x, for ever.
printf 'lbl A\n1\n+\ngto A\n' >"$E2E_TMP/count.txt"

# display_differs_from PICTURE: the display line now (in $E2E_TMP/now.png)
# is another picture.
display_differs_from() {
    e2e_crop 304 "$E2E_TMP/now.png"
    ! e2e_same_picture "$1" "$E2E_TMP/now.png"
}
# display_stands: the display line is the same picture twice, 0.2 s apart
# (in $E2E_TMP/still.png).
display_stands() {
    e2e_crop 304 "$E2E_TMP/still.png"
    sleep 0.2
    ! display_differs_from "$E2E_TMP/still.png"
}

e2e_start_x
e2e_start_vexilo
e2e_keys 0 Return

e2e_click 136
dialog=$(e2e_wait_dialog)
e2e_choose_file "$dialog" "$E2E_TMP/count.txt" || e2e_fail "the Open dialog did not close"
e2e_crop 304 "$E2E_TMP/before.png"

e2e_click 136
e2e_poll 10 display_differs_from "$E2E_TMP/before.png" ||
    e2e_fail "the display line did not show the running program"
cp "$E2E_TMP/now.png" "$E2E_TMP/running.png"
e2e_poll 10 display_differs_from "$E2E_TMP/running.png" ||
    e2e_fail "the display line did not follow the running program"
echo "ok: the display line follows the running program"

e2e_click 136
e2e_poll 10 display_stands || e2e_fail "the program did not stop at the click on r/s"
echo "ok: a click on r/s stopped it"

# ENTER shows x again: the picture is the one the stop left.
e2e_keys Return
sleep 0.3
! display_differs_from "$E2E_TMP/still.png" ||
    e2e_fail "the display line did not show the x the program stopped with"
echo "ok: the display line shows where it stopped"

# And x is what it counted up to (or the 1 about to be added, when the
# click came between the two lines).
printf 'e2e-sentinel' | xclip -selection clipboard -i
e2e_keys p
e2e_poll 5 sh -c "xclip -o -selection clipboard 2>/dev/null | grep -qx '[1-9][0-9]*'" ||
    e2e_fail "x should be a count, the clipboard holds '$(e2e_clipboard)'"
echo "ok: x = $(e2e_clipboard)"
