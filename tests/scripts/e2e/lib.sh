# Shared steps of the end-to-end scripts (tests/scripts/e2e_*.sh): the desktop
# program on its own Xvfb server, driven with xdotool, read back through the
# clipboard (xclip) and the state file it saves.
#
# Source it with the build directory as $1. Every script gets its own X
# server (Xvfb picks a free display number itself), its own profile
# directory and its own temporary directory; everything is stopped on exit.
# Where no X server can be started the script says so and exits with 77,
# which ctest reports as skipped.

set -euo pipefail

E2E_BUILD=$(cd "${1:?usage: $0 BUILD-DIR}" && pwd)
E2E_VEXILO=$E2E_BUILD/bin/vexilo
E2E_PIXELS=$E2E_BUILD/bin/vexilo-template-pixels
E2E_CAPTION="RPN Scientific Calculator"

e2e_skip() {
    echo "SKIPPED: $*"
    exit 77
}

e2e_fail() {
    echo "FAILED: $*" >&2
    exit 1
}

for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || e2e_skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ -x "$E2E_VEXILO" ] || e2e_skip "no desktop program at $E2E_VEXILO (built without Qt?)"
[ -x "$E2E_PIXELS" ] || e2e_skip "no $E2E_PIXELS"

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-e2e.XXXXXX")
E2E_XVFB_PID=
E2E_VEXILO_PID=
E2E_OTHER_PIDS=() # helpers a script started (a session bus, a portal)
export XDG_CONFIG_HOME=$E2E_TMP/config
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
E2E_INI=$XDG_CONFIG_HOME/vexilo/vexilo.ini

e2e_cleanup() {
    local pid
    for pid in "$E2E_VEXILO_PID" "${E2E_OTHER_PIDS[@]}" "$E2E_XVFB_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# e2e_poll SECONDS COMMAND...: runs COMMAND every 20 ms until it succeeds;
# fails after SECONDS.
e2e_poll() {
    local limit=$1
    shift
    local end=$((SECONDS + limit + 1))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.02
    done
}

# Starts Xvfb on a free display and exports DISPLAY.
e2e_start_x() {
    local fdfile=$E2E_TMP/display
    : >"$fdfile"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset \
        5>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    if ! e2e_poll 10 grep -q '[0-9]' "$fdfile"; then
        cat "$E2E_TMP/xvfb.log" >&2 || true
        e2e_skip "Xvfb did not start"
    fi
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_skip "Xvfb did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
    # No session bus either: the desktop's colour scheme would reach the
    # calculator through it.
    unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_STYLE_OVERRIDE \
        DBUS_SESSION_BUS_ADDRESS
    export QT_QPA_PLATFORM=xcb
}

# Starts a window manager (openbox) on the script's X server, as a person's
# desktop has one: windows get frames, focus follows clicks and the close
# button sends WM_DELETE_WINDOW. Call it after e2e_start_x.
e2e_start_wm() {
    command -v openbox >/dev/null ||
        e2e_skip "openbox is not installed (scripts/install-deps.sh installs it)"
    # A configuration of its defaults alone (an empty file is an error that
    # openbox shows in a window of its own).
    printf '<openbox_config xmlns="http://openbox.org/3.4/rc"/>\n' >"$E2E_TMP/openbox.xml"
    openbox --sm-disable --config-file "$E2E_TMP/openbox.xml" >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_OTHER_PIDS+=($!)
    # openbox owns the screen's WM_S0 selection once it manages windows.
    e2e_poll 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        { cat "$E2E_TMP/openbox.log" >&2; e2e_fail "the window manager did not start"; }
}

# Starts a session bus of the script's own; sets E2E_BUS (its address).
e2e_start_session_bus() {
    command -v dbus-daemon >/dev/null ||
        e2e_skip "dbus-daemon is not installed (scripts/install-deps.sh installs it)"
    : >"$E2E_TMP/bus"
    dbus-daemon --session --nofork --print-address=5 5>"$E2E_TMP/bus" >/dev/null 2>&1 &
    E2E_OTHER_PIDS+=($!)
    e2e_poll 10 grep -q . "$E2E_TMP/bus" || e2e_fail "the session bus did not start"
    E2E_BUS=$(head -n 1 "$E2E_TMP/bus")
}

# e2e_start_portal SCHEME: the stand-in for the desktop's settings portal
# on that bus, answering the colour-scheme setting with SCHEME;
# e2e_set_portal SCHEME changes the setting.
e2e_start_portal() {
    local fifo=$E2E_TMP/portal.in
    mkfifo "$fifo"
    exec 7<>"$fifo"
    DBUS_SESSION_BUS_ADDRESS=$E2E_BUS "$E2E_BUILD/bin/vexilo-fake-portal" "$@" <&7 \
        >"$E2E_TMP/portal.out" 2>&1 &
    E2E_OTHER_PIDS+=($!)
    e2e_poll 10 grep -q '^ready$' "$E2E_TMP/portal.out" ||
        { cat "$E2E_TMP/portal.out" >&2; e2e_fail "the portal did not start"; }
}
e2e_set_portal() {
    echo "$1" >&7
}

# Starts the calculator (environment in "$@", e.g. VEXILO_NO_3D=1) and waits
# for its window; sets E2E_WIN and the window's place E2E_X, E2E_Y.
e2e_start_vexilo() {
    env "$@" "$E2E_VEXILO" >"$E2E_TMP/vexilo.log" 2>&1 &
    E2E_VEXILO_PID=$!
    E2E_WIN=$(timeout 15 xdotool search --sync --onlyvisible --name "^$E2E_CAPTION\$" | head -n 1) ||
        { cat "$E2E_TMP/vexilo.log" >&2; e2e_fail "the calculator's window did not appear"; }
    xdotool windowfocus --sync "$E2E_WIN"
    e2e_read_geometry
    e2e_read_pixels 300 main
}

# The window's place on the screen (its client area) and size. xwininfo
# gives the place on the screen also inside a window manager's frame, where
# xdotool's adds the frame's offset once more.
e2e_read_geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
    E2E_X=$X E2E_Y=$Y E2E_W=$WIDTH E2E_H=$HEIGHT
    local info
    info=$(xwininfo -id "$E2E_WIN" 2>/dev/null) || return 0
    E2E_X=$(awk -F: '/Absolute upper-left X/ { print $2 + 0 }' <<<"$info")
    E2E_Y=$(awk -F: '/Absolute upper-left Y/ { print $2 + 0 }' <<<"$info")
}

# e2e_read_pixels TEMPLATE NAME: where the controls of TEMPLATE stand, in
# pixels of its client area, in $E2E_TMP/NAME.pixels.
e2e_read_pixels() {
    "$E2E_PIXELS" "$1" >"$E2E_TMP/$2.pixels"
}

# e2e_rect NAME ID: prints "x y w h" of control ID.
e2e_rect() {
    awk -v id="$2" '$1 == id { print $2, $3, $4, $5; found = 1 } END { exit !found }' \
        "$E2E_TMP/$1.pixels"
}

# e2e_client_size NAME: prints "w h" of the template's client area.
e2e_client_size() {
    awk '$1 == "client" { print $2, $3 }' "$E2E_TMP/$1.pixels"
}

# e2e_click ID: clicks the main window's control ID at its centre. The
# template's area is the lower part of the window, below the menu bar.
# E2E_SCALE: the scale factor the program was started with (QT_SCALE_FACTOR).
e2e_click() {
    local x y w h cw ch
    read -r x y w h < <(e2e_rect main "$1") || e2e_fail "no control $1 in template 300"
    read -r cw ch < <(e2e_client_size main)
    local s=${E2E_SCALE:-1}
    e2e_click_at $((E2E_X + s * (x + w / 2))) $((E2E_Y + E2E_H - s * (ch - y - h / 2)))
}

# e2e_click_at X Y: a click of the left button at a place of the screen.
# (mousemove --sync waits for a motion, so the pointer moves only when it
# is elsewhere.)
e2e_click_at() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    if [ "$X" != "$1" ] || [ "$Y" != "$2" ]; then
        xdotool mousemove --sync "$1" "$2"
    fi
    xdotool click 1
}

# e2e_click_in WINDOW NAME ID FRAME: clicks control ID of a dialog window
# whose template's pixels are in NAME, inside a frame of FRAME pixels.
e2e_click_in() {
    local win=$1 name=$2 id=$3 frame=$4 x y w h X Y WIDTH HEIGHT SCREEN WINDOW
    read -r x y w h < <(e2e_rect "$name" "$id") || e2e_fail "no control $id in $name"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    e2e_click_at $((X + frame + x + w / 2)) $((Y + frame + y + h / 2))
}

# e2e_keys KEY...: types keys (xdotool key names) into the window that has
# the focus.
e2e_keys() {
    xdotool key --delay 15 "$@"
}

e2e_clipboard() {
    xclip -o -selection clipboard 2>/dev/null
}

e2e_clipboard_is() {
    [ "$(e2e_clipboard)" = "$1" ]
}

# e2e_expect_x VALUE: copies x with the copy key (P) and checks the text that
# reaches the desktop clipboard.
e2e_expect_x() {
    printf 'e2e-sentinel' | xclip -selection clipboard -i
    e2e_keys p
    if ! e2e_poll 5 e2e_clipboard_is "$1"; then
        e2e_fail "x should be '$1', the clipboard holds '$(e2e_clipboard)'"
    fi
    echo "ok: x = $1"
}

# e2e_wait_dialog: the id of our visible window that is not the main window
# (a dialog), waiting for it to appear.
e2e_find_dialog() {
    local w
    for w in $(xdotool search --onlyvisible --class vexilo 2>/dev/null); do
        [ "$w" = "$E2E_WIN" ] || { echo "$w"; return 0; }
    done
    return 1
}
e2e_wait_dialog() {
    local out=$E2E_TMP/dialog
    if e2e_poll 10 e2e_find_dialog_to "$out"; then
        cat "$out"
    else
        e2e_fail "no dialog appeared"
    fi
}
e2e_find_dialog_to() {
    e2e_find_dialog >"$1"
}
e2e_no_dialog() {
    ! e2e_find_dialog >/dev/null
}

# e2e_choose_file DIALOG PATH: types PATH into the file dialog DIALOG and
# presses Return, then waits until the dialog has closed. Under a heavy load
# the dialog was once seen to stay open (the typed name not whole when Return
# came); the name is then typed once more, the field emptied first.
e2e_choose_file() {
    local dialog=$1 path=$2
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$path"
    e2e_keys Return
    e2e_poll 5 e2e_no_dialog && return 0
    echo "warning: the file dialog stayed open after its name and Return; typing it again" >&2
    xdotool windowfocus --sync "$dialog" 2>/dev/null || return 1
    e2e_keys ctrl+a BackSpace
    xdotool type --delay 40 "$path"
    e2e_keys Return
    e2e_poll 5 e2e_no_dialog
}

# e2e_ini SECTION KEY: a value of the saved state file.
e2e_ini() {
    awk -v sec="[$1]" -v key="$2" '
        /^\[/ { insec = ($0 == sec); next }
        insec && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$E2E_INI"
}

# e2e_expect_ini SECTION KEY VALUE
e2e_expect_ini() {
    local got
    got=$(e2e_ini "$1" "$2")
    [ "$got" = "$3" ] || e2e_fail "vexilo.ini [$1] $2 should be '$3', is '$got'"
    echo "ok: [$1] $2=$3"
}

# Waits for the calculator to end by itself (the off key) with exit code 0.
e2e_wait_exit() {
    local pid=$E2E_VEXILO_PID
    e2e_poll 10 sh -c "! kill -0 $pid 2>/dev/null" || e2e_fail "the calculator did not end"
    wait "$pid" || e2e_fail "the calculator ended with code $?"
    E2E_VEXILO_PID=
}

# e2e_shot FILE: a picture of the main window (ImageMagick's import).
e2e_have_shots() {
    command -v import >/dev/null && command -v convert >/dev/null
}
e2e_shot() {
    import -window "${2:-$E2E_WIN}" "$1"
}

# e2e_dark_share ID: the share (0 to 1) of dark pixels inside the main
# window's control ID, its border left out: the black text of an enabled
# button, none for the gray text of a disabled one.
e2e_dark_share() {
    local x y w h cw ch shot=$E2E_TMP/share.png
    read -r x y w h < <(e2e_rect main "$1")
    read -r cw ch < <(e2e_client_size main)
    e2e_shot "$shot"
    convert "$shot" -crop "$((w - 8))x$((h - 8))+$((x + 4))+$((E2E_H - ch + y + 4))" +repage \
        -colorspace gray -negate -threshold 75% -format '%[fx:mean]' info:
}

# e2e_paste_looks enabled|disabled: whether the paste button is drawn so
# (the gray text of a disabled button has no dark pixels).
e2e_paste_looks() {
    local share
    share=$(e2e_dark_share 83)
    if [ "$1" = enabled ]; then
        awk -v s="$share" 'BEGIN { exit !(s > 0.02) }'
    else
        awk -v s="$share" 'BEGIN { exit !(s < 0.005) }'
    fi
}

# e2e_crop ID FILE: a picture of the main window's control ID alone.
e2e_crop() {
    local x y w h cw ch shot=$E2E_TMP/crop.png
    read -r x y w h < <(e2e_rect main "$1")
    read -r cw ch < <(e2e_client_size main)
    e2e_shot "$shot"
    convert "$shot" -crop "${w}x${h}+${x}+$((E2E_H - ch + y))" +repage "$2"
}

# e2e_same_picture A B: whether two pictures have the same pixels.
e2e_same_picture() {
    local diff
    diff=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$diff" = 0 ]
}

# Ends the calculator from outside (its state is saved as at a close).
e2e_stop_vexilo() {
    if [ -n "$E2E_VEXILO_PID" ]; then
        kill "$E2E_VEXILO_PID" 2>/dev/null || true
        wait "$E2E_VEXILO_PID" 2>/dev/null || true
        E2E_VEXILO_PID=
    fi
}
