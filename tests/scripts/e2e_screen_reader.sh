#!/usr/bin/env bash
# What a screen reader finds of the desktop program, through AT-SPI as Orca
# reads it: the script starts a session bus of its own, on which the
# accessibility bus starts as on a desktop, and reads the tree the program
# exposes there. The main window is a frame, the display a read-only text
# whose text is the number as it reads, each key has its keyboard key; the
# Base dialog is a dialog named "Base Mode" whose radio buttons are radio
# buttons, checked and focused as the keyboard moves. The last-key line and
# the program's fields have names, the menu's items are named without their
# chords, which are their keys; each choice of the Statistics dialog is the
# label of its value, which a reader hears with it; the installer's path box
# is named by its label.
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

# The last-key line and the program's fields have names; the menu's items
# are named by their texts, with their chords as their keys.
e2e_tree
e2e_expect_object text "last key" base read-only ""
e2e_expect_object text "program name" "" read-only ""
e2e_expect_object text "program status" "" read-only ""
e2e_expect_object "menu item" Copy "" "" Ctrl+C
e2e_expect_object "menu item" Undo "" "" Ctrl+Z

# e2e_details_tree: the objects with their descriptions and relations.
e2e_details_tree() {
    "$E2E_PYTHON" "$E2E_TREE" vexilo 10 --details >"$E2E_TMP/details" ||
        e2e_fail "the calculator is not on the accessibility bus"
}
# e2e_expect_details LINE...: the detailed tree has a line that begins so
# (ROLE NAME TEXT STATES KEY DESCRIPTION RELATIONS).
e2e_expect_details() {
    local line
    line=$(printf '%s\t' "$@")
    line=${line%$'\t'}
    if ! grep -qF "$line" "$E2E_TMP/details"; then
        echo "--- objects named '$2':" >&2
        awk -F '\t' -v n="$2" '$2 == n' "$E2E_TMP/details" >&2
        e2e_fail "no object '$line'"
    fi
    echo "ok: $1 '$2' with '$6' and '$7'"
}

# The Statistics dialog (ctrl, 2) after sum with x = 3, y = 4 (in decimal
# base: ctrl, /, Alt+D): a reader hears each value with its choice, and the
# value is labelled by it.
e2e_keys Control_L slash
dialog=$(e2e_wait_dialog)
e2e_keys alt+d Return
e2e_poll 5 e2e_no_dialog || e2e_fail "the Base dialog did not close"
e2e_keys 4 Return 3 m
e2e_keys Control_L 2
dialog=$(e2e_wait_dialog)
xdotool windowfocus --sync "$dialog"
e2e_details_tree
e2e_expect_details "radio button" "x mean:" "" "" "" " 3" "label-for  3"
e2e_expect_details "radio button" "samples:" "" focused "" "1" "label-for 1"
e2e_expect_details label " 3" "" "" "" "" "labelled-by x mean:"
e2e_keys Return
e2e_poll 5 e2e_no_dialog || e2e_fail "Return did not close the Statistics dialog"

# The installer's path box is named by its label, "Path:".
E2E_SETUP=$E2E_BUILD/bin/vexilo-setup
if [ -x "$E2E_SETUP" ]; then
    HOME=$E2E_TMP/home XDG_DATA_HOME=$E2E_TMP/data "$E2E_SETUP" >"$E2E_TMP/setup.log" 2>&1 &
    E2E_OTHER_PIDS+=($!)
    timeout 15 xdotool search --sync --onlyvisible --name "^Welcome\$" >/dev/null ||
        e2e_fail "the installer's Welcome did not appear"
    xdotool key Return
    timeout 15 xdotool search --sync --onlyvisible --name "^Destination Path\$" >/dev/null ||
        e2e_fail "the installer's Destination Path did not appear"
    path_box() {
        "$E2E_PYTHON" "$E2E_TREE" vexilo-setup 10 >"$E2E_TMP/setup-tree" &&
            awk -F '\t' '$1 == "text" && $2 == "Path:" { found = 1 } END { exit !found }' \
                "$E2E_TMP/setup-tree"
    }
    e2e_poll 6 path_box || {
        cat "$E2E_TMP/setup-tree" >&2
        e2e_fail "the installer's path box is not named Path:"
    }
    echo "ok: the installer's path box is named Path:"
else
    echo "SKIPPED: the installer (no $E2E_SETUP)"
fi
