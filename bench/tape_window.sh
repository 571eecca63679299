#!/usr/bin/env bash
# A long session with the tape window open: STEPS steps (1 +, typed and
# clicked) through vexilo-drive as a whole process, with the tape window
# closed and open, on the in-memory screen and on the Qt screen (Qt's
# offscreen platform). What the open window costs a step should not grow
# with the length of the tape.
#
#   bench/tape_window.sh [BUILD-DIR] [STEPS]   (defaults: build, 4000)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
steps=${2:-4000}
drive=$build/bin/vexilo-drive
[ -x "$drive" ] || { echo "no $drive: build first (make build)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-tape-window.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/runtime" && chmod 700 "$tmp/runtime"

for ((i = 0; i < steps; i++)); do printf 'type 1\nclick +\n'; done >"$tmp/steps"
cp "$tmp/steps" "$tmp/closed.drive"
{ echo "menu view-tape"; cat "$tmp/steps"; } >"$tmp/open.drive"

# run SCRIPT COMMAND...: the wall time of one run, in seconds.
run() {
    local script=$1 t0 t1
    shift
    rm -rf "$tmp/profile" && mkdir -p "$tmp/profile"
    t0=$(date +%s%N)
    "$@" --profile-dir "$tmp/profile" <"$tmp/$script.drive" >/dev/null 2>&1
    t1=$(date +%s%N)
    awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}

echo "a session of $steps steps, whole processes ($(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg))"
qt=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/runtime" "$drive" --screen qt)
for screen in memory qt; do
    if [ $screen = memory ]; then cmd=("$drive"); else cmd=("${qt[@]}"); fi
    closed=$(run closed "${cmd[@]}")
    open=$(run open "${cmd[@]}")
    awk -v s=$screen -v a="$closed" -v b="$open" -v n="$steps" 'BEGIN {
        printf "  %-7s tape window closed %7.3f s, open %7.3f s: %.2f ms a step for the window\n",
               s, a, b, 1000 * (b - a) / n }'
done
