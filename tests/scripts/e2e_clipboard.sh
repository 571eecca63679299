#!/usr/bin/env bash
# Copy and paste with the desktop's clipboard, on a real X server: the copy
# button puts x there for other programs; a number another program puts
# there enables the paste button, and paste brings it in as x.
source "$(dirname "$0")/e2e/lib.sh"

e2e_start_x
e2e_start_vexilo

# The paste button is drawn disabled while the clipboard holds no text.
if e2e_have_shots; then
    e2e_poll 5 e2e_paste_looks disabled || e2e_fail "the paste button should start disabled"
    echo "ok: paste starts disabled"
fi

# The copy button: x as "%.17LG" text.
e2e_keys 1 2 3 period 2 5 Return
e2e_click 80
e2e_poll 5 e2e_clipboard_is 123.25 || e2e_fail "copy gave '$(e2e_clipboard)'"
echo "ok: the copy button put 123.25 on the clipboard"
e2e_keys 2 slash
e2e_click 80
e2e_poll 5 e2e_clipboard_is 61.625 || e2e_fail "copy gave '$(e2e_clipboard)'"
echo "ok: the copy button put 61.625 on the clipboard"

# Another program's number: the paste button lights up; paste takes it in.
printf '%s' '-4.5E-3' | xclip -selection clipboard -i
if e2e_have_shots; then
    e2e_poll 5 e2e_paste_looks enabled || e2e_fail "the paste button should be enabled"
    echo "ok: paste is enabled by the clipboard's text"
fi
e2e_click 83
e2e_expect_x -0.0045
# The pasted number is x: ENTER and + work on it.
e2e_keys Return KP_Add
e2e_expect_x -0.009

# Edit > Copy chosen with the mouse from the menu bar; the key typed next is
# the person's next key and acts (the menu's key skip is for the release of
# a key pressed in the menu).
e2e_click_at $((E2E_X + 17)) $((E2E_Y + 8))
e2e_poll 5 e2e_find_dialog >/dev/null || e2e_fail "the Edit menu did not open"
e2e_click_at $((E2E_X + 25)) $((E2E_Y + 30))
e2e_poll 5 e2e_clipboard_is -0.009 || e2e_fail "Edit > Copy gave '$(e2e_clipboard)'"
e2e_poll 5 e2e_no_dialog || e2e_fail "the Edit menu did not close"
echo "ok: Edit > Copy from the menu bar put -0.009 on the clipboard"
e2e_keys 7 Return
e2e_expect_x 7
