#!/usr/bin/env bash
# The calculator's window as the desktop matches it with its entry: the X11
# window class is the entry's StartupWMClass, and the window icon comes from
# the icon theme where the theme has one, else the program's own icon.
source "$(dirname "$0")/e2e/lib.sh"
command -v xprop >/dev/null || e2e_skip "xprop is not installed (scripts/install-deps.sh installs it)"

entry=$E2E_BUILD/packaging/com.quorvane.Vexilo.desktop
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$wmclass" ] || e2e_fail "$entry has no StartupWMClass"

# An icon theme of its own: the entry's icon as one green square.
theme=$E2E_TMP/share/icons/hicolor
mkdir -p "$theme/32x32/apps" "$E2E_TMP/home" "$E2E_TMP/data"
cat >"$theme/index.theme" <<'END'
[Icon Theme]
Name=Hicolor
Directories=32x32/apps

[32x32/apps]
Size=32
Context=Applications
Type=Fixed
END
convert -size 32x32 xc:'#12ab34' "$theme/32x32/apps/$icon.png"

# window_icon: the colours of the window's _NET_WM_ICON, one a line, as
# 0xAARRGGBB (xprop prints the width, the height, then the pixels).
window_icon() {
    xprop -id "$E2E_WIN" -notype 32x _NET_WM_ICON | tr ',=' '\n\n' | sed -n 's/^ *\(0x[0-9a-f]*\) *$/\1/p'
}

e2e_start_x
# The window is started under another program name: the class is the
# calculator's all the same.
ln -s "$E2E_VEXILO" "$E2E_TMP/calc"
E2E_VEXILO=$E2E_TMP/calc
e2e_start_vexilo HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data" XDG_DATA_DIRS="$E2E_TMP/share"
class=$(xprop -id "$E2E_WIN" WM_CLASS)
[[ "$class" == *", \"$wmclass\"" ]] || e2e_fail "WM_CLASS is $class, StartupWMClass $wmclass"
echo "ok: the window's class is the entry's StartupWMClass: $class"
# It replaces the program's own icon once the window is up.
has_theme_icon() { window_icon | sort -u >"$E2E_TMP/colours"; grep -qx '0xff12ab34' "$E2E_TMP/colours"; }
e2e_poll 5 has_theme_icon || e2e_fail "the window icon is not the theme's: $(cat "$E2E_TMP/colours")"
echo "ok: the window icon is the icon theme's"
e2e_stop_vexilo

# No theme with the icon: the program's own icon, not an empty one.
e2e_start_vexilo HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/data" XDG_DATA_DIRS="$E2E_TMP/none"
sleep 0.5
colours=$(window_icon | sort -u)
[ "$(wc -l <<<"$colours")" -gt 4 ] || e2e_fail "the window has no icon of its own: $colours"
! grep -qx '0xff12ab34' <<<"$colours" || e2e_fail "the theme's icon without the theme"
echo "ok: without the theme the window icon is the program's own"
