#!/usr/bin/env bash
# The desktop program, under a window manager, when its state cannot be
# saved (a directory stands where the state file should be): the close
# button brings a box that names the file; Escape and Enter keep the
# calculator open with what was typed (a key right after goes on with the
# number); Alt+C (Close Anyway) ends it with status 0. Each save tried says
# so on standard error. Then, with the file's place free again, the close
# button closes at once and the state is saved.
source "$(dirname "$0")/e2e/lib.sh"
E2E_CLOSE=$E2E_BUILD/bin/vexilo-close-window
[ -x "$E2E_CLOSE" ] || e2e_skip "no $E2E_CLOSE"

e2e_start_x
e2e_start_wm
mkdir -p "$XDG_CONFIG_HOME/vexilo/vexilo.ini/inside"
e2e_start_vexilo
e2e_keys 4 2

# The close button, answered with KEY: the box comes, and goes again.
close_answering() {
    "$E2E_CLOSE" "$E2E_WIN"
    local box
    box=$(e2e_wait_dialog)
    [ "$(xdotool getwindowname "$box")" = "$E2E_CAPTION" ] || e2e_fail "the box is not the calculator's"
    xdotool windowfocus --sync "$box"
    e2e_keys "$1"
    e2e_poll 5 e2e_no_dialog || e2e_fail "the box stayed after $1"
}

for key in Escape Return; do
    close_answering "$key"
    kill -0 "$E2E_VEXILO_PID" 2>/dev/null || e2e_fail "$key closed the calculator"
    echo "ok: $key keeps the calculator open"
done
xdotool windowfocus --sync "$E2E_WIN"
e2e_keys 7
e2e_expect_x 427

close_answering alt+c
e2e_wait_exit
echo "ok: Close Anyway ends it with status 0"
lines=$(grep -c "^vexilo: the state of this run was not saved to $XDG_CONFIG_HOME/vexilo/vexilo.ini: " \
    "$E2E_TMP/vexilo.log")
[ "$lines" -eq 3 ] || e2e_fail "standard error should have a line for each of 3 saves: $(cat "$E2E_TMP/vexilo.log")"
echo "ok: each save tried said so on standard error"
[ -d "$XDG_CONFIG_HOME/vexilo/vexilo.ini/inside" ] || e2e_fail "the directory was touched"

rm -r "$XDG_CONFIG_HOME/vexilo/vexilo.ini"
e2e_start_vexilo
e2e_keys 5
"$E2E_CLOSE" "$E2E_WIN"
e2e_wait_exit
e2e_expect_ini "Display Buffer" Display " 5_"
