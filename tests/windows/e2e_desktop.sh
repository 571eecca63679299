#!/usr/bin/env bash
# The desktop program vexilo.exe under Wine, driven as a person drives it:
# keys typed on the X server's keyboard (xdotool), a dialog used by keyboard
# alone, the menu by Alt and its letters, the clipboard shared with another
# program (xclip, through Wine's own clipboard), the window manager's close
# button, and a second start that finds the state the first one saved in
# %APPDATA%\Vexilo\vexilo.ini.
#
#   tests/windows/e2e_desktop.sh WINDOWS-BUILD NATIVE-BUILD
#
# Runs inside tests/windows/wine-session.sh (its Wine, Xvfb and window
# manager).
set -euo pipefail

WIN_BUILD=$(cd "${1:?usage: $0 WINDOWS-BUILD NATIVE-BUILD}" && pwd)
NATIVE_BUILD=$(cd "${2:?usage: $0 WINDOWS-BUILD NATIVE-BUILD}" && pwd)
VEXILO=$WIN_BUILD/bin/vexilo.exe
CLOSE=$NATIVE_BUILD/bin/vexilo-close-window
CAPTION="RPN Scientific Calculator"
: "${WINEPREFIX:?run it through tests/windows/wine-session.sh}"
source "$(dirname "$0")/e2e_lib.sh"

keys() {
  xdotool key --delay 40 "$@"
}

users=$(wine_user_folder)
INI=$users/AppData/Roaming/Vexilo/vexilo.ini
rm -rf "$users/AppData/Roaming/Vexilo"

PID=
cleanup() {
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then kill "$PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

start() {
  wine "$VEXILO" >/dev/null 2>&1 &
  PID=$!
  WIN=$(xdotool search --sync --onlyvisible --name "^$CAPTION\$" | head -n1)
  [ -n "$WIN" ] || fail "no calculator window"
  poll 10 activate "$WIN" || fail "the calculator's window does not take the keyboard"
}
# A window of the program other than the main window (a dialog) is shown,
# or none is.
dialog_open() {
  local w
  for w in $(xdotool search --onlyvisible --class vexilo.exe 2>/dev/null); do
    [ "$w" = "$WIN" ] || return 0
  done
  return 1
}
no_dialog() {
  ! dialog_open
}
clipboard_is() {
  [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}
# expect_x VALUE: x copied with the copy key (P) reaches the X clipboard.
expect_x() {
  # (xclip stays to serve the clipboard until another program takes it:
  # not with this script's output, which the test runner waits for.)
  printf 'e2e-sentinel' | xclip -selection clipboard -i >/dev/null 2>&1
  keys p
  poll 10 clipboard_is "$1" || fail "x should be '$1'; the clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)'"
  echo "ok: x = $1"
}
ini() {
  awk -v sec="[$1]" -v key="$2" '
    /^\[/ { insec = ($0 == sec); next }
    insec && index($0, key "=") == 1 { sub(/\r$/, ""); print substr($0, length(key) + 2); exit }
  ' "$INI"
}
close_and_wait() {
  "$CLOSE" "$WIN"
  poll 20 sh -c "! kill -0 $PID 2>/dev/null" || fail "the calculator did not end at the close button"
  wait "$PID" || fail "the calculator ended with code $?"
  PID=
}

start
echo "ok: the window is up"

# Keys: 12 ENTER 30 +.
keys 1 2 Return 3 0 KP_Add
expect_x 42

# A dialog by keyboard alone: ctrl (pressed alone), G opens Angle; Down
# checks rad; Enter is OK.
keys Control_L g
poll 10 dialog_open || fail "the Angle dialog did not open"
keys Down Return
poll 10 no_dialog || fail "the Angle dialog did not close"
echo "ok: the Angle dialog by keyboard"

# The menu by Alt and its letters: Help, About.
keys alt+h a
poll 10 dialog_open || fail "Alt+H, A did not open the About box"
xdotool search --onlyvisible --name '^About Vexilo$' >/dev/null || fail "the dialog is not the About box"
keys Return
poll 10 no_dialog || fail "the About box did not close"
echo "ok: Alt+H, A and the About box"

# Another program puts text on the clipboard; Ctrl+V pastes it into x.
printf '7.5' | xclip -selection clipboard -i >/dev/null 2>&1
sleep 0.5
keys ctrl+v
expect_x 7.5

# The close button saves the state.
close_and_wait
[ "$(ini 'Display Buffer' Display)" = " 7.5" ] || fail "the saved display is '$(ini 'Display Buffer' Display)'"
# The angle mode the dialog chose: radians (ID_RADIANS).
[ "$(ini 'Status Flags' 'Status[5]')" = "602" ] || fail "the saved angle mode is '$(ini 'Status Flags' 'Status[5]')'"
echo "ok: saved at the close button"

# A second start finds it: x, and the radians (the indicator's "rad" shows
# in the window; ENTER 2 x computes with the x restored).
start
expect_x 7.5
keys Return 2 KP_Multiply
expect_x 15
close_and_wait
echo "ok: the state came back at the next start"
echo "passed"
