#!/usr/bin/env bash
# Pictures of the main window and of every dialog, taken on a private Xvfb
# server (no window manager, so no title bars), into docs/screenshots/.
#
#   tools/screenshots.sh [BUILD-DIR] [OUT-DIR]   (defaults: build, docs/screenshots)
#   tools/screenshots.sh --looks [BUILD-DIR]
#
# Each dialog is opened as a person opens it: the ctrl key, then the key of
# the dialog, clicked at their places. The calculator starts afresh for
# each picture, with a few registers and sums set so that the Variables
# and Statistics dialogs have something to show. Needs xvfb, xdotool,
# xclip and imagemagick (scripts/install-deps.sh).
#
# Beside the pictures goes looks.sha256: for each picture, a hash of what
# it shows in numbers and texts alone (the templates and menus it is made
# from, as vexilo-describe-looks prints them, or the help pages), which
# reads the same on every machine. --looks prints that list for the build
# without taking pictures; the test script.screenshots_current compares it
# with the one in docs/screenshots/, so a window whose look changed fails
# make test until its picture is made again with this script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Each picture and what it shows: templates and menus by their names in
# resources/ids.h, "help" for the help pages, and a word for a look of the
# same templates (plain, ctrl). The file dialog of program-file.png is
# Qt's own, not described.
looks_table() {
    cat <<'END'
main IDD_MAIN IDM_MAIN
main-plain IDD_MAIN IDM_MAIN plain
main-ctrl IDD_MAIN IDM_MAIN ctrl
menu-edit IDD_MAIN IDM_MAIN
display IDD_DISPLAY
display-plain IDD_DISPLAY plain
angle IDD_ANGLE
base IDD_BASE
clear IDD_CLEAR
parts IDD_PARTS
convert IDD_CONVERT
probability IDD_PROBABILITY
statistics IDD_STATISTICS
flags IDD_FLAGS
memory IDD_MEMORY
variables IDD_VARIABLES
about IDD_ABOUT
help help
stack IDD_STACK
tape IDD_TAPE
view IDD_MAIN IDM_MAIN IDD_STACK IDD_TAPE
END
}

# looks BUILD-DIR: "HASH  NAME.png" for every picture of the table.
looks() {
    local describe=$1/bin/vexilo-describe-looks name part id args
    [ -x "$describe" ] || { echo "no $describe" >&2; return 1; }
    while read -r name parts; do
        args=()
        for part in $parts; do
            case "$part" in
            IDD_* | IDM_*)
                id=$(sed -n "s/^constexpr int $part = \([0-9]*\);.*/\1/p" "$root/resources/ids.h")
                [ -n "$id" ] || { echo "no $part in resources/ids.h" >&2; return 1; }
                [ "${part#IDD_}" != "$part" ] && args+=(dialog "$id") || args+=(menu "$id")
                ;;
            esac
        done
        {
            echo "$parts"
            [ ${#args[@]} -eq 0 ] || "$describe" "${args[@]}"
            if [[ " $parts " = *" help "* ]]; then
                (cd "$root" && for page in resources/help/*; do
                    echo "$page"
                    cat "$page"
                done)
            fi
        } | sha256sum | sed "s|-\$|$name.png|"
    done < <(looks_table)
}

if [ "${1:-}" = --looks ]; then
    looks "$(cd "${2:-$root/build}" && pwd)"
    exit
fi

out=$(mkdir -p "${2:-$root/docs/screenshots}" && cd "${2:-$root/docs/screenshots}" && pwd)
source "$root/tests/scripts/e2e/lib.sh" "${1:-$root/build}"
e2e_have_shots || e2e_fail "ImageMagick's import is needed"
looks "$E2E_BUILD" >"$E2E_TMP/looks.sha256"

e2e_start_x
# The Open dialog shows the folder the calculator starts in: a few programs.
mkdir -p "$E2E_TMP/programs"
cd "$E2E_TMP/programs"
printf '2\nx\n' >double.txt
printf 'enter\nx\nsqrt\n' >magnitude.txt
printf '1\n+\n' >plusone.txt
# A state to show: 12.5 in register a, 3.25 in b, three data points.
e2e_start_vexilo
e2e_keys 1 2 period 5 t a 3 period 2 5 t b
e2e_keys 1 Return 2 m 2 Return 3 m 3 Return 5 m
e2e_keys 1 7 period 2 5 Return 4 slash
# The off key comes after those keys, so the state is saved with them.
e2e_click 70
e2e_wait_exit
cp "$E2E_INI" "$E2E_TMP/state.ini"

# Every picture starts from that state.
start() {
    cp "$E2E_TMP/state.ini" "$E2E_INI"
    e2e_start_vexilo "$@"
}

settle() { sleep 0.4; }

# shot NAME [ENV...]: the main window.
shot_main() {
    local name=$1
    shift
    start "$@"
    settle
    e2e_shot "$out/$name.png"
    e2e_stop_vexilo
    echo "$out/$name.png"
}

# shot_dialog NAME KEY [ENV...]: ctrl, then KEY; the dialog in front.
shot_dialog() {
    local name=$1 key=$2 dialog
    shift 2
    start "$@"
    e2e_click 17
    e2e_click "$key"
    dialog=$(e2e_wait_dialog)
    settle
    e2e_shot "$out/$name.png" "$dialog"
    e2e_stop_vexilo
    echo "$out/$name.png"
}

shot_main main
shot_main main-plain VEXILO_NO_3D=1

# The ctrl layer on: the secondary labels lit.
start
e2e_click 17
settle
e2e_shot "$out/main-ctrl.png"
e2e_stop_vexilo
echo "$out/main-ctrl.png"

# The Edit menu opened from the keyboard: its popup is a window of its own,
# so the picture is cut from the screen where the main window stands.
start
xdotool key alt+e
e2e_poll 5 sh -c "[ \$(xdotool search --onlyvisible --class vexilo | wc -l) -ge 2 ]" ||
    e2e_fail "Alt+E did not open the Edit menu"
settle
import -window root "$E2E_TMP/root.png"
convert "$E2E_TMP/root.png" -crop "${E2E_W}x${E2E_H}+${E2E_X}+${E2E_Y}" +repage "$out/menu-edit.png"
e2e_stop_vexilo
echo "$out/menu-edit.png"
shot_dialog display 69
shot_dialog display-plain 69 VEXILO_NO_3D=1
shot_dialog angle 71
shot_dialog base 111
shot_dialog clear 8
shot_dialog parts 85
shot_dialog convert 55
shot_dialog probability 51
shot_dialog statistics 50
shot_dialog flags 54
shot_dialog memory 109

# shot_key NAME ID: the window that a key of the main window opens.
shot_key() {
    local name=$1 key=$2 window
    start
    e2e_click "$key"
    window=$(e2e_wait_dialog)
    settle
    e2e_shot "$out/$name.png" "$window"
    e2e_stop_vexilo
    echo "$out/$name.png"
}
shot_key program-file 136
shot_key help 72

# The Memory dialog leads to the Variables list and to the About box.
for choice in variables:1904 about:1905; do
    name=${choice%%:*}
    start
    e2e_click 17
    e2e_click 109
    memory=$(e2e_wait_dialog)
    e2e_read_pixels 1900 memory
    e2e_click_in "$memory" memory "${choice##*:}" 4
    e2e_click_in "$memory" memory 1 4
    e2e_poll 5 sh -c "[ \"\$(xdotool search --onlyvisible --class vexilo | grep -v -x $memory | grep -v -x $E2E_WIN)\" ]" ||
        e2e_fail "no $name dialog after the Memory dialog"
    dialog=$(xdotool search --onlyvisible --class vexilo | grep -v -x "$memory" | grep -v -x "$E2E_WIN" | head -n 1)
    settle
    e2e_shot "$out/$name.png" "$dialog"
    e2e_stop_vexilo
    echo "$out/$name.png"
done

# The View menu's windows beside the calculator, after a few steps: the
# stack window, the tape window, and the calculator with both at its right
# (cut from the screen).
start
e2e_keys 2 Return 3 plus 7 Return
for window in s:Stack t:Tape; do
    xdotool key alt+v
    sleep 0.2
    xdotool key "${window%%:*}"
    timeout 10 xdotool search --sync --onlyvisible --name "^${window##*:}\$" >/dev/null ||
        e2e_fail "View > ${window##*:} did not open its window"
done
# With the windows open: the square root of 10 stored into a, and 4 typed.
e2e_keys q t a 4
settle
stack=$(xdotool search --onlyvisible --name '^Stack$' | head -n 1)
tape=$(xdotool search --onlyvisible --name '^Tape$' | head -n 1)
e2e_shot "$out/stack.png" "$stack"
echo "$out/stack.png"
e2e_shot "$out/tape.png" "$tape"
echo "$out/tape.png"
eval "$(xdotool getwindowgeometry --shell "$tape")"
import -window root "$E2E_TMP/root.png"
convert "$E2E_TMP/root.png" -crop "$((X + WIDTH - E2E_X))x${E2E_H}+${E2E_X}+${E2E_Y}" +repage \
    "$out/view.png"
e2e_stop_vexilo
echo "$out/view.png"

# The box that says the state could not be saved, as the close button brings
# it (a directory stands where the state file should be).
rm -f "$E2E_INI"
mkdir -p "$E2E_INI/inside"
e2e_start_vexilo
"$E2E_BUILD/bin/vexilo-close-window" "$E2E_WIN"
box=$(e2e_wait_dialog)
settle
e2e_shot "$out/save-failed.png" "$box"
e2e_stop_vexilo
rm -r "$E2E_INI"
echo "$out/save-failed.png"

# What the pictures show, for the test that tells when one is out of date.
cp "$E2E_TMP/looks.sha256" "$out/looks.sha256"
echo "$out/looks.sha256"

# The sizes that the AppStream metainfo gives its screenshots, as the
# pictures have them now (when they were made into docs/screenshots/).
metainfo=$root/packaging/com.quorvane.Vexilo.metainfo.xml.in
if [ "$out" = "$root/docs/screenshots" ] && [ -f "$metainfo" ]; then
    for name in $(sed -n 's|.*screenshots/\([^<]*\.png\)</image>.*|\1|p' "$metainfo"); do
        size=$(identify -format '%w %h' "$out/$name")
        sed -i "s|width=\"[0-9]*\" height=\"[0-9]*\">\(@PROJECT_HOMEPAGE_URL@screenshots/$name\)|width=\"${size% *}\" height=\"${size#* }\">\1|" \
            "$metainfo"
    done
    echo "$metainfo"
fi
