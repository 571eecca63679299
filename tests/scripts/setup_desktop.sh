#!/usr/bin/env bash
# The installer on the desktop: vexilo-setup on its own Xvfb server, driven
# with the keyboard through Welcome, Destination Path and the success
# message, installs the calculator; a second run leaves through Exit Setup.
# Skipped (77) where no X server can be started.
# Usage: setup_desktop.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ -x "$build/bin/vexilo-setup" ] || skip "no $build/bin/vexilo-setup (built without Qt?)"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-setup-desktop.XXXXXX")
xvfb=
setup=
cleanup() {
  for pid in "$setup" "$xvfb"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

: >"$tmp/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$tmp/display" \
  >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 500); do
  grep -q '[0-9]' "$tmp/display" && break
  sleep 0.02
done
grep -q '[0-9]' "$tmp/display" && kill -0 "$xvfb" 2>/dev/null || skip "Xvfb did not start"
export DISPLAY=":$(tr -dc 0-9 <"$tmp/display")"
unset WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$tmp/home" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Waits until a window with that title is shown.
wait_window() {
  timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null ||
    fail "no window \"$1\""
}
# Starts the installer in the background.
start_setup() {
  HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$build/bin/vexilo-setup" >"$tmp/setup.log" 2>&1 &
  setup=$!
}
# Waits for the installer to end and checks its exit status.
expect_exit() {
  local status=0
  for _ in $(seq 750); do
    kill -0 "$setup" 2>/dev/null || break
    sleep 0.02
  done
  kill -0 "$setup" 2>/dev/null && fail "vexilo-setup did not end"
  wait "$setup" || status=$?
  setup=
  [ "$status" -eq "$1" ] || { cat "$tmp/setup.log" >&2; fail "vexilo-setup ended with $status, not $1"; }
}

# Install: Enter on Welcome, a path typed over the selected default, Enter,
# Enter on the success message.
start_setup
wait_window Welcome
xdotool key Return
wait_window "Destination Path"
xdotool type --delay 10 "$tmp/Desk Calc"
xdotool key Return
wait_window "Sample Setup Exit Message"
xdotool key Return
expect_exit 0
[ -x "$tmp/Desk Calc/vexilo" ] || fail "the calculator was not installed"
[ -f "$tmp/data/applications/com.quorvane.Vexilo.desktop" ] || fail "no desktop entry"
echo "ok: installed with the keyboard"

# Leave: Escape is Cancel Setup, E is Exit, Enter on the exit message.
start_setup
wait_window Welcome
xdotool key Escape
wait_window "Exit Setup"
xdotool key e
wait_window "Setup Exit Message"
xdotool key Return
expect_exit 2
[ ! -e "$tmp/home/vexilo" ] || fail "Exit Setup installed something"
echo "ok: left through Exit Setup"
