#!/usr/bin/env bash
# The installer setup.exe under Wine, from the unpacked zip, driven by
# keyboard as a person drives it: Welcome, Continue; Destination Path (the
# default), Continue; the closing message, OK. The calculator is then in
# the destination, the Start menu has its shortcut, and the installed
# calculator starts.
#
#   tests/windows/e2e_setup.sh WINDOWS-BUILD NATIVE-BUILD
#
# Runs inside tests/windows/wine-session.sh.
set -euo pipefail

WIN_BUILD=$(cd "${1:?usage: $0 WINDOWS-BUILD NATIVE-BUILD}" && pwd)
NATIVE_BUILD=$(cd "${2:?usage: $0 WINDOWS-BUILD NATIVE-BUILD}" && pwd)
MEDIUM=$(ls -d "$WIN_BUILD"/zip/vexilo-*-windows | head -n1)
CLOSE=$NATIVE_BUILD/bin/vexilo-close-window
: "${WINEPREFIX:?run it through tests/windows/wine-session.sh}"
source "$(dirname "$0")/e2e_lib.sh"

shown() {
  xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}
# press CAPTION KEY: waits for the dialog of that caption and presses KEY in it.
press() {
  poll 20 shown "$1" || fail "no dialog '$1'"
  local w
  w=$(xdotool search --onlyvisible --name "$1" | head -n1)
  poll 10 activate "$w" || fail "the dialog '$1' does not take the keyboard"
  xdotool key --delay 40 "$2"
  echo "ok: $1, $2"
}

users=$(wine_user_folder)
DEST=$users/Vexilo
LINK="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vexilo.lnk"
rm -rf "$DEST" "$LINK"

PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

(cd "$MEDIUM" && exec wine ./setup.exe) >/dev/null 2>&1 &
PIDS+=($!)
press '^Welcome$' Return
press '^Destination Path$' Return
press 'Exit Message$' Return
poll 20 sh -c "! kill -0 ${PIDS[0]} 2>/dev/null" || fail "setup.exe did not end"
wait "${PIDS[0]}" || fail "setup.exe ended with $?"
for f in vexilo.exe vexilo-drive.exe libquadmath-0.dll libgcc_s_seh-1.dll libwinpthread-1.dll vexilo.ico; do
  [ -f "$DEST/$f" ] || fail "$DEST/$f was not installed"
done
[ -s "$LINK" ] || fail "the Start menu has no shortcut"
# The destination holds nothing but what was installed.
[ -z "$(find "$DEST" -name '.*')" ] || fail "left over in $DEST: $(find "$DEST" -name '.*')"
echo "ok: installed in $DEST with its shortcut"

wine "$DEST/vexilo.exe" >/dev/null 2>&1 &
PIDS+=($!)
poll 20 shown '^RPN Scientific Calculator$' || fail "the installed calculator did not start"
"$CLOSE" "$(xdotool search --onlyvisible --name '^RPN Scientific Calculator$' | head -n1)"
poll 20 sh -c "! kill -0 ${PIDS[1]} 2>/dev/null" || fail "the installed calculator did not end"
echo "passed"
