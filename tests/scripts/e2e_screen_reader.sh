#!/usr/bin/env bash
# What a screen reader finds of the desktop program, through AT-SPI as Orca
# reads it: the script starts a session bus of its own, on which the
# accessibility bus starts as on a desktop, and reads the tree the program
# exposes there. The main window is a frame, the display a read-only text
# whose text is the number as it reads, each key has its keyboard key; the
# Base dialog is a dialog named "Base Mode" whose radio buttons are radio
# buttons, checked and focused as the keyboard moves.
source "$(dirname "$0")/e2e/lib.sh"

E2E_PYTHON=/usr/bin/python3
E2E_TREE="$(dirname "$0")/e2e/atspi_tree.py"
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher "$E2E_PYTHON"; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
"$E2E_PYTHON" -c 'import dbus' 2>/dev/null || e2e_skip "python3-dbus is not installed"

e2e_start_x
# The session bus and what it starts (the accessibility bus and its
# registry) keep their files in this run's directories.
export HOME=$E2E_TMP/home
mkdir -p "$HOME"
dbus-daemon --session --nofork --nosyslog --print-address=5 5>"$E2E_TMP/bus" \
    2>"$E2E_TMP/dbus.log" &
E2E_BUS_PID=$!
trap 'kill "$E2E_BUS_PID" 2>/dev/null || true; e2e_cleanup' EXIT
e2e_poll 10 grep -q . "$E2E_TMP/bus" || e2e_skip "no session bus could be started"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus")
# A desktop starts the accessibility bus before the programs (asking for
# its address starts it), and a screen reader that runs says so on it.
"$E2E_PYTHON" -c '
import dbus
bus = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus")
bus.GetAddress(dbus_interface="org.a11y.Bus")
bus.Set("org.a11y.Status", "ScreenReaderEnabled", True, dbus_interface="org.freedesktop.DBus.Properties")
' 2>"$E2E_TMP/a11y.log" || { cat "$E2E_TMP/a11y.log" >&2; e2e_skip "the accessibility bus did not start"; }

e2e_start_vexilo

# e2e_tree: the program's objects, one line each (atspi_tree.py).
e2e_tree() {
    "$E2E_PYTHON" "$E2E_TREE" vexilo 10 >"$E2E_TMP/tree" ||
        e2e_fail "the calculator is not on the accessibility bus"
}
# e2e_expect_object ROLE NAME TEXT STATES KEY: the tree has that line.
e2e_expect_object() {
    local line
    line=$(printf '%s\t%s\t%s\t%s\t%s' "$@")
    if ! grep -qxF "$line" "$E2E_TMP/tree"; then
        echo "--- objects named '$2':" >&2
        awk -F '\t' -v n="$2" '$2 == n' "$E2E_TMP/tree" >&2
        e2e_fail "no object '$line'"
    fi
    echo "ok: $1 '$2'"
}
# e2e_poll_object ROLE NAME TEXT STATES KEY: waits for that line.
e2e_poll_object() {
    local line end=$((SECONDS + 6))
    line=$(printf '%s\t%s\t%s\t%s\t%s' "$@")
    while e2e_tree && ! grep -qxF "$line" "$E2E_TMP/tree"; do
        [ "$SECONDS" -lt "$end" ] || break
        sleep 0.1
    done
    e2e_expect_object "$@"
}

e2e_tree
e2e_expect_object frame "$E2E_CAPTION" "" focused ""
e2e_expect_object text display 0 read-only ""
e2e_expect_object "push button" "square root" "" "" Q
e2e_expect_object "push button" multiply "" "" "*"
e2e_expect_object "push button" "backspace" "" "" Backspace
# The display as it reads while a number is typed: no cursor, no blank.
e2e_keys 7 8
e2e_poll_object text display 78 read-only ""

# ctrl, /: the Base dialog, the focus on Decimal; Down chooses hexadecimal.
e2e_keys Control_L slash
dialog=$(e2e_wait_dialog)
xdotool windowfocus --sync "$dialog"
e2e_poll_object "radio button" Decimal "" checked,focused Alt+D
e2e_expect_object dialog "Base Mode" "" "" ""
e2e_expect_object "radio button" Hexadecimal "" "" Alt+H
e2e_keys Down
e2e_poll_object "radio button" Hexadecimal "" checked,focused Alt+H
e2e_expect_object "radio button" Decimal "" "" Alt+D
e2e_expect_object text display 4E read-only ""
e2e_keys Return
e2e_poll 5 e2e_no_dialog || e2e_fail "Return did not close the Base dialog"
