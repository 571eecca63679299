#!/usr/bin/env bash
# The main window as drawn on a real X server: its size is template 300 in
# pixels below the menu bar; the display frame and the keys' outlines stand
# at their template rectangles; the 3-D look has the button-face
# background, and with the registration refused (VEXILO_NO_3D=1) the plain
# look has the window background; at twice the scale (QT_SCALE_FACTOR=2)
# the window is twice the size and the keys are still at their places.
source "$(dirname "$0")/e2e/lib.sh"
e2e_have_shots || e2e_skip "ImageMagick is not installed"

e2e_start_x

# pixel FILE X Y: the gray level (0 to 255) at a place of a picture.
pixel() {
    convert "$1" -colorspace gray -format "%[fx:int(255*p{$2,$3}+0.5)]" info:
}

# check_window LOOK BACKGROUND: the checks on the window now on the screen.
check_window() {
    local look=$1 background=$2 shot=$E2E_TMP/$1.png cw ch top id x y w h
    read -r cw ch < <(e2e_client_size main)
    [ "$E2E_W" = "$cw" ] || e2e_fail "$look: window $E2E_W wide, template 300 is $cw"
    top=$((E2E_H - ch))
    [ "$top" -ge 10 ] && [ "$top" -le 60 ] ||
        e2e_fail "$look: window $E2E_H high for a template $ch high: no room for the menu bar"
    echo "ok: $look: ${E2E_W}x$E2E_H, the template's ${cw}x$ch below a menu bar of $top"
    sleep 0.3
    e2e_shot "$shot"
    [ "$(pixel "$shot" 2 $((top + ch / 2)))" = "$background" ] ||
        e2e_fail "$look: the background should be $background, is $(pixel "$shot" 2 $((top + ch / 2)))"
    echo "ok: $look: background $background"
    # The display frame 101 (black, or etched in 3-D) and the outline of
    # keys: drawn on each edge of their rectangles,
    # background just outside it.
    for id in 101 13 81 4444 107 136 8; do
        read -r x y w h < <(e2e_rect main "$id")
        y=$((top + y))
        local mx=$((x + w / 2)) my=$((y + h / 2)) edge outside
        for edge in "$mx $y $mx $((y - 1))" "$mx $((y + h - 1)) $mx $((y + h))" \
            "$x $my $((x - 1)) $my" "$((x + w - 1)) $my $((x + w)) $my"; do
            set -- $edge
            [ "$3" -ge 0 ] && [ "$4" -ge "$top" ] && [ "$3" -lt "$E2E_W" ] && [ "$4" -lt "$E2E_H" ] ||
                continue # at the edge of the window
            [ "$(pixel "$shot" "$1" "$2")" != "$background" ] ||
                e2e_fail "$look: control $id has no edge at $1,$2"
            [ "$(pixel "$shot" "$3" "$4")" = "$background" ] ||
                e2e_fail "$look: control $id reaches past its rectangle at $3,$4"
        done
    done
    echo "ok: $look: the frame and the keys stand at their template rectangles"
}

e2e_start_vexilo
check_window 3-D 192
e2e_stop_vexilo

e2e_start_vexilo VEXILO_NO_3D=1
check_window plain 255
e2e_stop_vexilo

# At twice the scale (a high-resolution screen) the window is twice the
# size, and the keys are where the template puts them, twice as far.
e2e_start_vexilo QT_SCALE_FACTOR=2
read -r cw ch < <(e2e_client_size main)
[ "$E2E_W" = $((2 * cw)) ] && [ "$E2E_H" -gt $((2 * ch)) ] ||
    e2e_fail "at scale 2 the window is ${E2E_W}x$E2E_H for a template of ${cw}x$ch"
echo "ok: scale 2: ${E2E_W}x$E2E_H"
E2E_SCALE=2
for id in 55 13 56 106; do e2e_click "$id"; done
e2e_expect_x 56
