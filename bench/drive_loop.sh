#!/usr/bin/env bash
# A counting loop of 1,000,000 iterations run as a whole process: the keystroke
# program "lbl A / dse b / gto A" through vexilo-drive on the in-memory screen
# and on the Qt screen, each with the stack window closed and open (View >
# Stack first: the window follows the running program at most 30 times a
# second), and beside them dc's counting loop of as many
# iterations. For comparison it also prints the interpreter's own rate, the
# same loop run inside one process by vexilo-bench.
#
#   bench/drive_loop.sh [BUILD-DIR] [RUNS]
#
# Each figure is the best of RUNS runs (default 5): the work is the same
# every time, and other work on the machine only makes a run slower. The Qt
# screen runs on a private Xvfb when one starts, else on Qt's offscreen
# platform. `scripts/install-deps.sh bench` installs dc.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
iterations=1000000
drive=$build/bin/vexilo-drive
[ -x "$drive" ] || { echo "no $drive: build first (make build)" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-drive-loop.XXXXXX")
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

printf 'lbl A\ndse b\ngto A\n' >"$tmp/count.txt"
cat >"$tmp/count.drive" <<EOF
type $iterations
type tb
open $tmp/count.txt
click 136
click 136
print
EOF
# The same with the stack window open.
{ echo "menu view-stack"; cat "$tmp/count.drive"; } >"$tmp/count-stack.drive"

now() { date +%s%N; }

# best COMMAND...: the shortest wall time of the runs, in nanoseconds.
best() {
    local b= t0 t1 i
    for ((i = 0; i < runs; i++)); do
        t0=$(now)
        "$@" >/dev/null 2>&1
        t1=$(now)
        if [ -z "$b" ] || [ $((t1 - t0)) -lt "$b" ]; then
            b=$((t1 - t0))
        fi
    done
    echo "$b"
}

# drive_run SCRIPT COMMAND...: one run of the script (count or count-stack).
drive_run() {
    local script=$1
    shift
    rm -rf "$tmp/profile"
    mkdir -p "$tmp/profile"
    "$@" --profile-dir "$tmp/profile" <"$tmp/$script.drive"
}

# check COMMAND...: the loop really ran to its end (the program's status is
# idle again and its name shows).
check() {
    drive_run "$@" 2>"$tmp/stderr" | grep -q '"name":"count.txt","pstatus":"idle"' ||
        { echo "the counting program did not run: $*" >&2; cat "$tmp/stderr" >&2; exit 1; }
}

# compare NAME CLOSED-NS OPEN-NS: how much longer the loop took with the
# stack window open.
compare() {
    awk -v name="$1" -v a="$2" -v b="$3" \
        'BEGIN { printf "  %-34s %+6.1f %%\n", name, 100 * (b - a) / a }'
}

report() { # NAME NANOSECONDS
    awk -v name="$1" -v ns="$2" -v n="$iterations" \
        'BEGIN { s = ns / 1e9; printf "  %-34s %7.3f s  %6.2f M iterations/s\n", name, s, n / s / 1e6 }'
}

echo "counting loop of $iterations iterations, whole processes, best of $runs runs"
echo "($(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg))"

check count "$drive"
check count-stack "$drive"
memory=$(best drive_run count "$drive")
report "vexilo-drive (in-memory screen)" "$memory"
memory_stack=$(best drive_run count-stack "$drive")
report "  with the stack window open" "$memory_stack"

# The Qt screen: a private X server when one starts.
unset_env=(-u WAYLAND_DISPLAY -u QT_SCALE_FACTOR)
set_env=(XDG_RUNTIME_DIR="$tmp/runtime")
mkdir -p "$tmp/runtime" && chmod 700 "$tmp/runtime"
platform=offscreen
if command -v Xvfb >/dev/null; then
    : >"$tmp/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$tmp/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        grep -q '[0-9]' "$tmp/display" && break
        sleep 0.05
    done
    if grep -q '[0-9]' "$tmp/display"; then
        platform=X11
        unset_env+=(-u QT_QPA_PLATFORM)
        set_env+=(DISPLAY=":$(tr -dc 0-9 <"$tmp/display")")
    fi
fi
if [ "$platform" = offscreen ]; then
    unset_env+=(-u DISPLAY)
    set_env+=(QT_QPA_PLATFORM=offscreen)
fi
check count env "${unset_env[@]}" "${set_env[@]}" "$drive" --screen qt
check count-stack env "${unset_env[@]}" "${set_env[@]}" "$drive" --screen qt
qt=$(best drive_run count env "${unset_env[@]}" "${set_env[@]}" "$drive" --screen qt)
report "vexilo-drive --screen qt ($platform)" "$qt"
qt_stack=$(best drive_run count-stack env "${unset_env[@]}" "${set_env[@]}" "$drive" --screen qt)
report "  with the stack window open" "$qt_stack"

echo "the stack window open costs the loop:"
compare "in-memory screen" "$memory" "$memory_stack"
compare "Qt screen ($platform)" "$qt" "$qt_stack"

if command -v dc >/dev/null; then
    # The counter in register b, counted down to 0 by a macro that calls
    # itself while it is above 0.
    dcloop=$(best dc -e "[lb1-dsb0<A]sA $iterations sb lAx")
    report "dc" "$dcloop"
else
    echo "  dc: not installed (scripts/install-deps.sh bench)"
fi

if [ -x "$build/bin/vexilo-bench" ]; then
    rate=$("$build/bin/vexilo-bench" --benchmark_filter='BM_CountingLoopMemoryScreen$' \
        --benchmark_repetitions="$runs" 2>/dev/null |
        sed -n 's/.*iterations\/s=\([0-9.]*\)M\/s.*/\1/p' | sort -g | tail -n 1)
    printf "  %-34s %9s  %6.2f M iterations/s\n" "interpreter in one process" "" "$rate"
    awk -v ns="$memory" -v n="$iterations" -v r="$rate" \
        'BEGIN { printf "vexilo-drive reaches %.0f %% of the interpreter'"'"'s own rate\n", 100 * n / (ns / 1e9) / 1e6 / r }'
fi
