#!/usr/bin/env bash
# Start-up and memory of the desktop program, beside xcalc and Free42
# started the same way in the same run, on a private Xvfb server.
#
#   bench/startup.sh [BUILD-DIR] [RUNS]     (defaults: build, 20)
#
# For each run: the time from starting the program to its first window
# being mapped (MapNotify on the root window, read from xev as it arrives)
# and the processor time it used until then (/proc/PID/schedstat: less
# affected by other work on the machine than the wall time), then RSS and
# PSS from /proc/PID/smaps_rollup one second later. The
# programs take turns, after one start of each to warm the caches; the
# median and the extremes are printed. `scripts/install-deps.sh bench`
# installs xcalc (x11-apps) and Free42 (free42-nologo); a program that is
# not installed is left out.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
vexilo=$build/bin/vexilo
[ -x "$vexilo" ] || { echo "no $vexilo: build first" >&2; exit 1; }
for tool in Xvfb xev; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh" >&2; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-startup.XXXXXX")
xev_pid=
cleanup() {
    [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null || true
    [ -n "$bench_xvfb_pid" ] && kill "$bench_xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
bench_start_x "$tmp"

# Every window mapped on the screen is one line on descriptor 3.
mkfifo "$tmp/events"
xev -root -event substructure >"$tmp/events" &
xev_pid=$!
exec 3<"$tmp/events"

names=(vexilo)
declare -A cmd=([vexilo]="$vexilo")
if command -v xcalc >/dev/null; then names+=(xcalc); cmd[xcalc]=$(command -v xcalc); fi
if command -v free42dec >/dev/null; then names+=(free42); cmd[free42]=$(command -v free42dec); fi

drain() {
    local line
    while read -r -t 0.05 -u 3 line; do :; done
}

now_us() {
    local t=$EPOCHREALTIME
    echo "${t/./}"
}

# one NAME: prints "MS RSS_KIB PSS_KIB CPU_MS" for one start of NAME.
one() {
    local name=$1 line t0 t1 pid rss pss cpu
    drain
    t0=$(now_us)
    ${cmd[$name]} >/dev/null 2>&1 &
    pid=$!
    t1=
    while read -r -t 10 -u 3 line; do
        case $line in MapNotify*) t1=$(now_us); break ;; esac
    done
    read -r cpu _ <"/proc/$pid/schedstat" || cpu=0
    [ -n "$t1" ] || { echo "$name: no window within 10 s" >&2; kill "$pid"; return 1; }
    sleep 1
    rss=$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup")
    pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((t1 - t0) / 1000)).$(((t1 - t0) % 1000 / 100)) $rss $pss $((cpu / 100000))"
}

for name in "${names[@]}"; do one "$name" >/dev/null; done # warm the caches
for name in "${names[@]}"; do : >"$tmp/$name.runs"; done
for ((i = 0; i < runs; i++)); do
    for name in "${names[@]}"; do one "$name" >>"$tmp/$name.runs"; done
done

median() { # column of a runs file
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s %s %s\n", m, v[1], v[NR] }'
}

printf '%d runs each on Xvfb %s, warm cache; %s processors, load average %s\n' "$runs" "$DISPLAY" \
    "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %28s %14s %22s %10s\n' program "start-up ms: median (min-max)" "CPU ms median" \
    "RSS MiB median (max)" "PSS MiB"
for name in "${names[@]}"; do
    f=$tmp/$name.runs
    read -r ms msmin msmax < <(median "$f" 1)
    read -r rss _ rssmax < <(median "$f" 2)
    read -r pss _ _ < <(median "$f" 3)
    read -r cpu _ _ < <(median "$f" 4)
    printf '%-8s %12s (%s-%s) %14.1f %15.1f (%.1f) %10.1f\n' "$name" "$ms" "$msmin" "$msmax" \
        "$(awk -v c="$cpu" 'BEGIN { print c / 10 }')" \
        "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" "$(awk -v k="$rssmax" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="$pss" 'BEGIN { print k / 1024 }')"
done
