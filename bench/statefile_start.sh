#!/usr/bin/env bash
# The desktop program's first window with a large state file: the time from
# starting it to its window being mapped (MapNotify on the root window of a
# private Xvfb, read from xev as it arrives), with
# the state file of a short session and with one of a million lines beside
# it (notes, another program's keys), the median of RUNS starts each, and
# the ratio to the short one in the same run. Each start is ended with
# SIGTERM (which saves) and the file put back.
#
#   bench/statefile_start.sh [BUILD-DIR] [RUNS]     (defaults: build, 5)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
vexilo=$build/bin/vexilo
[ -x "$vexilo" ] || { echo "no $vexilo: build first" >&2; exit 1; }
for tool in Xvfb xev; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-statefile-start.XXXXXX")
xvfb_pid=
xev_pid=
cleanup() {
    [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null || true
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
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/vexilo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Every window mapped on the screen is one line on descriptor 3.
mkfifo "$tmp/events"
xev -root -event substructure >"$tmp/events" &
xev_pid=$!
exec 3<"$tmp/events"

head='[Display Buffer]\nDisplay= 5\n[Keystroke Buffer]\nLast Key=sum\n'
printf "$head" >"$tmp/short.ini"
{ printf "$head[Notes]\n"; seq -f '; note %.0f' 1 1000000; } >"$tmp/notes.ini"
{ printf "$head[Other Program]\n"; seq -f 'key%.0f=1' 1 1000000; } >"$tmp/keys.ini"

now_us() {
    local t=$EPOCHREALTIME
    echo "${t/./}"
}

# The milliseconds from the start to the first window mapped, once.
first_window() {
    cp "$1" "$XDG_CONFIG_HOME/vexilo/vexilo.ini"
    local line start end= pid
    while read -r -t 0.05 -u 3 line; do :; done
    start=$(now_us)
    "$vexilo" >/dev/null 2>&1 &
    pid=$!
    while read -r -t 30 -u 3 line; do
        case $line in MapNotify*) end=$(now_us); break ;; esac
    done
    sleep 0.2
    kill -TERM "$pid"
    wait "$pid" || true
    [ -n "$end" ] || { echo "no window within 30 s" >&2; exit 1; }
    echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

first_window "$tmp/short.ini" >/dev/null # the caches warmed
declare -A ms
for shape in short notes keys; do
    ms[$shape]=$(for _ in $(seq "$runs"); do first_window "$tmp/$shape.ini"; done | median)
done
printf '%-6s %6s ms\n' short "${ms[short]}"
for shape in notes keys; do
    printf '%-6s %6s ms  (%s x the short state file)\n' "$shape" "${ms[$shape]}" \
        "$(awk -v a="${ms[$shape]}" -v b="${ms[short]}" 'BEGIN { printf "%.2f", a / b }')"
done
