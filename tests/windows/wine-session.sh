#!/usr/bin/env bash
# Runs a command (the Windows build's ctest) with a Wine of its own: a new
# prefix in a temporary directory, its wineserver kept up for the whole run
# (a test process then starts in a fraction of a second), and a private
# Xvfb for the windows with a window manager (openbox): without one, Wine
# waits two seconds for the state of each window it hides. Wine's Mono and Gecko are not wanted: nothing here
# runs .NET or HTML, and without a network Wine would wait for their
# download.
#
#   tests/windows/wine-session.sh COMMAND [ARG...]
#
# The programs run through tests/windows/wine-run.sh, which ctest calls as
# the emulator of the cross build.
set -euo pipefail

root=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-wine.XXXXXX")
xvfb_pid=
wm_pid=
cleanup() {
  WINEPREFIX=$root/prefix wineserver -k 2>/dev/null || true
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$root"
}
trap cleanup EXIT

export WINEPREFIX=$root/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# A Windows program finds its temporary files in the prefix, not in /tmp.
unset TMP TEMP TMPDIR

# Xvfb chooses a free display and writes its number on the descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$root/display" \
  >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$root/display" ] && break
  sleep 0.1
done
if [ ! -s "$root/display" ]; then
  echo "wine-session: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$root/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!

mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot --init >/dev/null 2>&1
# A program that crashes ends, as under a test runner it should, instead of
# waiting in Wine's debugger.
wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f \
  >/dev/null 2>&1 || true
export VEXILO_WINE_SESSION=$root
"$@"
