#!/usr/bin/env bash
# The calculator on a Wayland compositor (weston, headless): with only the
# compositor there, it starts on native Wayland under its desktop entry's
# app id and saves its state at SIGTERM; with an X display there too, it
# opens its window on X (XWayland on a desktop), where it places its
# dialogs. Skipped (77) without weston or Qt's Wayland plugin.
source "$(dirname "$0")/e2e/lib.sh"

for tool in weston weston-debug; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    e2e_skip "Qt's Wayland plugin is not installed (qt6-wayland)"

WESTON_PID=
wayland_cleanup() {
    if [ -n "$WESTON_PID" ] && kill -0 "$WESTON_PID" 2>/dev/null; then
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
    fi
    e2e_cleanup
}
trap wayland_cleanup EXIT

# The compositor's debug protocol tells which windows it shows and whose.
export WAYLAND_DISPLAY=vexilo-e2e-wayland
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 \
    --debug >"$E2E_TMP/weston.log" 2>&1 &
WESTON_PID=$!
e2e_poll 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    { cat "$E2E_TMP/weston.log" >&2; e2e_skip "weston did not start"; }
scene() { weston-debug scene-graph 2>/dev/null; }
toplevel="top-level window '$E2E_CAPTION' of com.quorvane.Vexilo"
shows_calculator() { scene | grep -qF "$toplevel"; }

# Only Wayland: no DISPLAY, and the platform left to the program. (In the
# sanitizer build, whole stacks of every block: the EGL library's blocks
# are told by their callers, the driver that made them being unloaded.)
env -u DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0" \
    "$E2E_VEXILO" >"$E2E_TMP/vexilo.log" 2>&1 &
E2E_VEXILO_PID=$!
e2e_poll 15 shows_calculator || {
    cat "$E2E_TMP/vexilo.log" >&2
    scene >&2
    e2e_fail "no window '$E2E_CAPTION' with app id com.quorvane.Vexilo on the compositor"
}
echo "ok: on Wayland alone the calculator's window shows, app id com.quorvane.Vexilo"
kill -TERM "$E2E_VEXILO_PID"
wait "$E2E_VEXILO_PID" ||
    { status=$?; cat "$E2E_TMP/vexilo.log" >&2; e2e_fail "the calculator ended with status $status at SIGTERM"; }
E2E_VEXILO_PID=
[ -f "$E2E_INI" ] || e2e_fail "no state file was saved"
echo "ok: it ended at SIGTERM and saved its state"

# X and Wayland both: the window goes to X.
e2e_start_x
env -u QT_QPA_PLATFORM "$E2E_VEXILO" >"$E2E_TMP/vexilo.log" 2>&1 &
E2E_VEXILO_PID=$!
timeout 15 xdotool search --sync --onlyvisible --name "^$E2E_CAPTION\$" >/dev/null ||
    { cat "$E2E_TMP/vexilo.log" >&2; e2e_fail "no window on the X display"; }
! shows_calculator || e2e_fail "the window went to the Wayland compositor, not to X"
echo "ok: with an X display there too, the window opens on X"
