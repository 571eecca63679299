#!/usr/bin/env bash
# Pictures of the Windows programs under Wine, into docs/screenshots/windows/:
# the calculator, a dialog, the stack and tape windows beside it, and the
# installer setup.exe with its dialogs (INSTDLGS.DLL).
#
#   tests/windows/wine-session.sh tests/windows/screenshots.sh [WINDOWS-BUILD] [OUT-DIR]
#
# (defaults: build-windows, docs/screenshots/windows). Needs ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
out=$(mkdir -p "${2:-$root/docs/screenshots/windows}" && cd "${2:-$root/docs/screenshots/windows}" && pwd)
: "${WINEPREFIX:?run it through tests/windows/wine-session.sh}"
CAPTION="RPN Scientific Calculator"
keys() {
  xdotool key --delay 60 "$@"
}
source "$root/tests/windows/e2e_lib.sh"
users=$(wine_user_folder)
rm -rf "$users/AppData/Roaming/Vexilo"
tmp=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# The frame of window W as the window manager draws it, in root pixels:
# the window manager's frame is the window's parent.
frame_of() {
  local parent
  parent=$(xwininfo -children -id "$1" | awk '/Parent window id/ { print $4 }')
  xwininfo -id "$parent" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { print x, y, w, h }'
}
# shot FILE ID...: the smallest part of the screen that holds the windows.
shot() {
  local file=$1 l=100000 t=100000 r=0 b=0 fx fy fw fh
  shift
  for id in "$@"; do
    read -r fx fy fw fh < <(frame_of "$id")
    ((fx < l)) && l=$fx
    ((fy < t)) && t=$fy
    ((fx + fw > r)) && r=$((fx + fw))
    ((fy + fh > b)) && b=$((fy + fh))
  done
  ((l < 0)) && l=0
  ((t < 0)) && t=0
  sleep 0.5
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out/$file"
  echo "wrote $out/$file"
}
others() {
  local w
  for w in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
    [ "$w" = "$2" ] || echo "$w"
  done
}

wine "$build/bin/vexilo.exe" >/dev/null 2>&1 &
pids+=($!)
win=$(xdotool search --sync --onlyvisible --name "^$CAPTION\$" | head -n1)
xdotool windowmove "$win" 40 60
xdotool windowactivate --sync "$win" 2>/dev/null || true
keys 1 2 period 5 Return 3 KP_Multiply 1 7 period 2 5 Return 4 slash
shot main.png "$win"

# A dialog: ctrl, G (Angle).
keys Control_L g
sleep 1
dialog=$(others vexilo.exe "$win" | head -n1)
shot dialog.png "$win" $dialog
keys Return
sleep 0.5

# The stack and tape windows: View, Stack; View, Tape.
keys alt+v s
sleep 1
keys alt+v t
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || true
shot view.png "$win" $(others vexilo.exe "$win")
kill "${pids[0]}" 2>/dev/null || true

# The installer (setup.exe of the unpacked zip): the welcome, then the
# destination.
medium=$(ls -d "$build"/zip/vexilo-*-windows | head -n1)
(cd "$medium" && exec wine ./setup.exe) >/dev/null 2>&1 &
pids+=($!)
welcome=$(xdotool search --sync --onlyvisible --name '^Welcome$' | head -n1)
frame=$(xdotool search --onlyvisible --name '^Vexilo Setup$' | head -n1)
sleep 1
shot setup_welcome.png "$frame" "$welcome"
xdotool windowactivate --sync "$welcome" 2>/dev/null || true
keys Return
path=$(xdotool search --sync --onlyvisible --name '^Destination Path$' | head -n1)
sleep 1
shot setup_destination.png "$frame" "$path"
