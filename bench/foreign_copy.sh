#!/usr/bin/env bash
# What another program's copy costs the running calculator: the desktop
# program on a private Xvfb server, and xclip copying a text of SIZE
# megabytes (10 by default) to the clipboard, RUNS times (10 by default).
#
#   bench/foreign_copy.sh [BUILD-DIR] [SIZE-MB] [RUNS]
#
# For each run: the processor time of all the calculator's threads
# (/proc/PID/task/*/schedstat, in nanoseconds) over the two seconds after
# the copy, less that of two seconds without one (its idle work: timers,
# the X connection), and the growth of its resident memory. The median and
# the extremes are printed, in milliseconds and kilobytes.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
size_mb=${2:-10}
runs=${3:-10}
vexilo=$build/bin/vexilo
[ -x "$vexilo" ] || { echo "no $vexilo: build first" >&2; exit 1; }
for tool in Xvfb xclip xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-copy.XXXXXX")
xvfb_pid=
vexilo_pid=
cleanup() {
    [ -n "$vexilo_pid" ] && kill "$vexilo_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

: >"$tmp/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q '[0-9]' "$tmp/display" && break; sleep 0.05; done
export DISPLAY=":$(tr -dc 0-9 <"$tmp/display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

"$vexilo" >/dev/null 2>&1 &
vexilo_pid=$!
timeout 15 xdotool search --sync --onlyvisible --name '^RPN Scientific Calculator$' >/dev/null
sleep 1

head -c $((size_mb * 1000 * 1000)) /dev/zero | tr '\0' 7 >"$tmp/text"

cpu_ns() { # the calculator's processor time so far, all threads
    cat /proc/"$vexilo_pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'
}
rss_kb() {
    awk '/VmRSS/ { print $2 }' /proc/"$vexilo_pid"/status
}
window_ns() { # the processor time over 2 s, after running "$@"
    local before after
    before=$(cpu_ns)
    "$@"
    sleep 2
    after=$(cpu_ns)
    echo $((after - before))
}
# xclip stays behind as the clipboard's owner: with none of this script's
# output, so that a $(...) around it ends.
copy() {
    xclip -selection clipboard -i <"$tmp/text" >/dev/null 2>&1
}
small_copy() {
    printf '1' | xclip -selection clipboard -i >/dev/null 2>&1
}

costs=()
growth=()
for _ in $(seq "$runs"); do
    # The clipboard taken by a small text first: each run is a change.
    small_copy
    sleep 0.5
    idle=$(window_ns true)
    rss0=$(rss_kb)
    busy=$(window_ns copy)
    rss1=$(rss_kb)
    costs+=($(((busy - idle) / 1000)))
    growth+=($((rss1 - rss0)))
    kill -0 "$vexilo_pid" 2>/dev/null || { echo "the calculator ended" >&2; exit 1; }
done

summary() { # label unit values...
    local label=$1 unit=$2
    shift 2
    printf '%s\n' "$@" | sort -n | awk -v l="$label" -v u="$unit" '
        { v[NR] = $1 }
        END { printf "%-34s median %8s %s   min %8s   max %8s\n", l, v[int((NR + 1) / 2)], u, v[1], v[NR] }'
}
echo "a foreign copy of $size_mb MB, $runs runs ($vexilo)"
ms=()
for c in "${costs[@]}"; do ms+=("$(awk -v u="$c" 'BEGIN { printf "%.2f", u / 1000 }')"); done
summary "processor time of the calculator" ms "${ms[@]}"
summary "growth of its resident memory" kB "${growth[@]}"
