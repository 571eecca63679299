#!/usr/bin/env bash
# Screenshots of the desktop program on a virtual X server (Xvfb):
#   tools/screenshot.sh [--dialogs] [BUILD_DIR] [OUT_DIR]
# BUILD_DIR defaults to build, OUT_DIR to docs/screenshots. Writes
#   main.png        the main window as it starts (3-D look)
#   main-ctrl.png   with the ctrl layer on (the secondary labels lit)
#   main-plain.png  with the plain look (VEXILO_NO_3D=1)
#   menu-edit.png   the Edit menu opened from the keyboard
# and with --dialogs also
#   dialog-*.png    each dialog of the ctrl layer, and About, over the window
# The calculator runs with a fresh configuration directory each time. Needs
# xvfb-run, xdotool and ImageMagick (scripts/install-deps.sh installs them).
set -euo pipefail

dialogs=0
if [ "${1:-}" = "--dialogs" ]; then
    dialogs=1
    shift
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="${2:-$here/docs/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ -z "${VEXILO_SCREENSHOT_INNER:-}" ]; then
    for tool in xvfb-run xdotool import convert; do
        command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
    done
    export VEXILO_SCREENSHOT_INNER=1 VEXILO_SCREENSHOT_DIALOGS=$dialogs
    exec xvfb-run -a -s "-screen 0 640x480x24 -dpi 96" "$0" "$build" "$out"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pid=""

start() { # start [ENV=VALUE...]
    export XDG_CONFIG_HOME="$work/config-$RANDOM"
    mkdir -p "$XDG_CONFIG_HOME"
    env "$@" "$build/bin/vexilo" >"$work/vexilo.log" 2>&1 &
    pid=$!
    xdotool search --sync --onlyvisible --name "RPN Scientific Calculator" >/dev/null
    sleep 0.5
}

stop() {
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The windows on the screen, cut out of the (black) background.
shot() { # shot NAME
    sleep 0.4
    import -window root "$work/root.png"
    convert "$work/root.png" -trim +repage "$out/$1.png"
    echo "screenshot: $out/$1.png"
}

key() { xdotool key --delay 60 "$@"; sleep 0.2; }

start
shot main
key ctrl
shot main-ctrl
key ctrl

# The dialogs of the ctrl layer: ctrl, then the key that opens each.
dialog() { # dialog NAME KEY
    key ctrl "$2"
    shot "dialog-$1"
    key Return # OK: every one of these dialogs has it
}
if [ "${VEXILO_SCREENSHOT_DIALOGS:-0}" = 1 ]; then
    dialog display e
    dialog angle g
    dialog base slash
    dialog clear BackSpace
    dialog parts u
    dialog convert 7
    dialog probability 3
    dialog statistics 2
    dialog flags 6
    dialog memory minus
    key alt+h a
    shot dialog-about
    key Return
fi

key alt+e
shot menu-edit
key Escape
stop

start VEXILO_NO_3D=1
shot main-plain
stop
