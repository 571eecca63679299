#!/usr/bin/env bash
# The main window as drawn on a real X server: its size is template 300 in
# pixels below the menu bar; the display frame and the keys' outlines stand
# at their template rectangles with all four edges, at the scale factors of
# the desktops (QT_SCALE_FACTOR 1, 1.25, 1.5, 1.75 and 2: a frame's edges
# then fall between device pixels); the 3-D look has the button-face
# background, and with the registration refused (VEXILO_NO_3D=1) the plain
# look has the window background; at twice the scale the window is twice
# the size and the keys are still at their places.
source "$(dirname "$0")/e2e/lib.sh"
e2e_have_shots || e2e_skip "ImageMagick is not installed"

e2e_start_x

# scaled SCALE VALUE: VALUE logical pixels in device pixels, rounded as Qt
# rounds the edges of a widget.
scaled() {
    awk -v s="$1" -v v="$2" 'BEGIN { printf "%d", int(s * v + 0.5) }'
}

# check_window LOOK BACKGROUND SCALE: the checks on the window now on the
# screen, drawn at SCALE.
check_window() {
    local look=$1 background=$2 s=$3 shot=$E2E_TMP/shot.pgm cw ch hl top id x y w h
    local checks=$E2E_TMP/checks
    read -r cw ch < <(e2e_client_size main)
    [ "$E2E_W" = "$(scaled "$s" "$cw")" ] ||
        e2e_fail "$look, scale $s: window $E2E_W wide, template 300 is $cw at scale 1"
    # The template's area is the lower part of the window, below the menu bar.
    hl=$(awk -v s="$s" -v h="$E2E_H" 'BEGIN { printf "%d", int(h / s + 0.5) }')
    top=$((hl - ch))
    [ "$top" -ge 10 ] && [ "$top" -le 60 ] ||
        e2e_fail "$look, scale $s: window $E2E_H high for a template $ch high: no room for the menu bar"
    echo "ok: $look, scale $s: ${E2E_W}x$E2E_H, the template's ${cw}x$ch below a menu bar of $top"
    sleep 0.3
    import -window "$E2E_WIN" -colorspace gray -depth 8 -compress none "$shot"
    # The display frame 101 (black, or etched in 3-D) and the outline of
    # keys: drawn along each edge of their rectangles (at a quarter, the
    # middle and three quarters of it), background just outside it (at a
    # quarter, clear of the labels above and beside the keys). One line
    # per place: "WHAT X Y in|out".
    : >"$checks"
    echo "background 2 $(scaled "$s" $((top + ch / 2))) out" >>"$checks"
    for id in 101 13 81 4444 107 136 8; do
        read -r x y w h < <(e2e_rect main "$id")
        y=$((top + y))
        local l t r b qx qy f
        l=$(scaled "$s" "$x") t=$(scaled "$s" "$y")
        r=$(($(scaled "$s" $((x + w))) - 1)) b=$(($(scaled "$s" $((y + h))) - 1))
        for f in 1 2 3; do
            qx=$((l + (r - l) * f / 4)) qy=$((t + (b - t) * f / 4))
            echo "$id-top $qx $t in" "$id-bottom $qx $b in" "$id-left $l $qy in" "$id-right $r $qy in"
        done
        qx=$((l + (r - l) / 4)) qy=$((t + (b - t) / 4))
        echo "$id-above $qx $((t - 1)) out" "$id-below $qx $((b + 1)) out" \
            "$id-left-of $((l - 1)) $qy out" "$id-right-of $((r + 1)) $qy out"
    done | xargs -n 4 >>"$checks"
    # A place outside the window (at the window's edge) is not looked at.
    awk -v bg="$background" -v top="$(scaled "$s" "$top")" -v look="$look, scale $s" '
        FNR == NR { what[++n] = $1; px[n] = $2; py[n] = $3; want[n] = $4; next }
        /^#/ { next }
        { for (i = 1; i <= NF; i++) v[++k] = $i }
        END {
            w = v[2]; h = v[3]; bad = 0
            for (i = 1; i <= n; i++) {
                x = px[i]; y = py[i]
                if (x < 0 || y < top || x >= w || y >= h) continue
                g = v[5 + y * w + x]
                if (want[i] == "in" && g == bg) {
                    printf "FAILED: %s: %s has no edge at %d,%d\n", look, what[i], x, y; bad = 1
                }
                if (want[i] == "out" && g != bg) {
                    printf "FAILED: %s: %s at %d,%d is %d, the background %d\n", look, what[i], x, y, g, bg
                    bad = 1
                }
            }
            exit bad
        }' "$checks" "$shot" >&2 || { broken="$broken, $look at $s"; return; }
    echo "ok: $look, scale $s: background $background; the frame and the keys stand whole at their template rectangles"
}

# Every scale is looked at before the test fails, so that one run shows
# where frames break.
broken=
for scale in 1 1.25 1.5 1.75 2; do
    e2e_start_vexilo QT_SCALE_FACTOR=$scale
    check_window 3-D 192 $scale
    e2e_stop_vexilo

    e2e_start_vexilo QT_SCALE_FACTOR=$scale VEXILO_NO_3D=1
    check_window plain 255 $scale
    e2e_stop_vexilo
done
[ -z "$broken" ] || e2e_fail "frames not whole: ${broken#, }"

# brightest ID and darkest ID: the gray levels of the lightest and darkest
# pixel inside the main window's control ID (its text on its background).
brightest() {
    extremes "$1" | cut -d' ' -f2
}
darkest() {
    extremes "$1" | cut -d' ' -f1
}
extremes() {
    local x y w h cw ch shot=$E2E_TMP/extremes.png
    read -r x y w h < <(e2e_rect main "$1")
    read -r cw ch < <(e2e_client_size main)
    e2e_shot "$shot"
    convert "$shot" -crop "${w}x${h}+${x}+$((E2E_H - ch + y))" +repage -colorspace gray \
        -format '%[fx:int(255*minima+0.5)] %[fx:int(255*maxima+0.5)]' info:
}

# background_is LEVEL: whether the 3-D look's background now has LEVEL.
background_is() {
    local shot=$E2E_TMP/background.png
    e2e_shot "$shot"
    [ "$(convert "$shot" -colorspace gray -format "%[fx:int(255*p{2,$((E2E_H / 2))}+0.5)]" info:)" = "$1" ]
}

e2e_start_session_bus
e2e_start_portal 1
for scale in 1 1.5; do
    e2e_start_vexilo QT_SCALE_FACTOR=$scale DBUS_SESSION_BUS_ADDRESS="$E2E_BUS"
    check_window "dark 3-D" 64 $scale
    e2e_stop_vexilo

    e2e_start_vexilo QT_SCALE_FACTOR=$scale VEXILO_NO_3D=1 DBUS_SESSION_BUS_ADDRESS="$E2E_BUS"
    check_window "dark plain" 30 $scale
    e2e_stop_vexilo
done
[ -z "$broken" ] || e2e_fail "frames not whole: ${broken#, }"

# The display line (304) and a key (81) with light text on the dark face;
# the same in the light look is dark text.
e2e_start_vexilo DBUS_SESSION_BUS_ADDRESS="$E2E_BUS"
for id in 304 81; do
    [ "$(brightest $id)" -ge 200 ] || e2e_fail "dark 3-D: control $id has no light text"
done
echo "ok: dark 3-D: light text on the display line and the keys"
# The desktop turns to no preference, then back to dark: the open window
# follows.
e2e_set_portal 0
e2e_poll 5 background_is 192 || e2e_fail "the window stays dark after the desktop turned light"
[ "$(darkest 304)" -le 60 ] || e2e_fail "light 3-D: the display line has no dark text"
echo "ok: the open window turns light with the desktop"
e2e_set_portal 1
e2e_poll 5 background_is 64 || e2e_fail "the window stays light after the desktop turned dark"
echo "ok: and dark again"
e2e_stop_vexilo

# "Prefer light" is the light look.
e2e_set_portal 2
e2e_start_vexilo DBUS_SESSION_BUS_ADDRESS="$E2E_BUS"
background_is 192 || e2e_fail "prefer light: the background is not the light face"
echo "ok: prefer light: the light look"
e2e_stop_vexilo

# At twice the scale (a high-resolution screen) the keys are where the
# template puts them, twice as far.
e2e_start_vexilo QT_SCALE_FACTOR=2
E2E_SCALE=2
for id in 55 13 56 106; do e2e_click "$id"; done
e2e_expect_x 56
