#!/usr/bin/env bash
# A counting loop run as a whole process, 1,000,000 and 10,000,000
# iterations: the keystroke program "lbl A / dse b / gto A" through
# vexilo-drive on the in-memory screen and on the Qt screen, each with the
# stack window closed and open (View > Stack first: the window follows the
# running program at most 30 times a second), and beside them the counting
# loops of dc, bc and python3 (a counter in a variable, counted down to 0).
#
#   bench/drive_loop.sh [BUILD-DIR] [RUNS] [OTHER-BUILD-DIR]
#
# With OTHER-BUILD-DIR (another build, say of an earlier version), its
# driver runs the same loops in the same rounds, on both screens: a
# comparison from one run.
#
# Every program also runs with a counter of 0, and that time (the start,
# the reading of the program, the end) is taken off: the figures are the
# time of one iteration. The runs are interleaved, one of each program in
# turn, RUNS rounds (default 5), and each figure is the best of its runs:
# the work is the same every time, and other work on the machine only makes
# a run slower. Beside the loops: the counter step of dse alone (its 80-bit
# arithmetic, in one process by vexilo-bench), which no interpreter of that
# loop can beat, and the interpreter's own rate in one process.
#
# The Qt screen runs on a private Xvfb when one starts, else on Qt's
# offscreen platform. `scripts/install-deps.sh bench` installs dc, bc and
# python3.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
other=
if [ -n "${3:-}" ]; then other=$(cd "$3" && pwd); fi
counts=(1000000 10000000)
drive=$build/bin/vexilo-drive
[ -x "$drive" ] || { echo "no $drive: build first (make build)" >&2; exit 1; }
[ -z "$other" ] || [ -x "$other/bin/vexilo-drive" ] || { echo "no $other/bin/vexilo-drive" >&2; exit 1; }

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
for n in 0 1000 "${counts[@]}"; do
    cat >"$tmp/count-$n.drive" <<EOF
type $n
type tb
open $tmp/count.txt
click 136
click 136
print
EOF
    # The same with the stack window open.
    { echo "menu view-stack"; cat "$tmp/count-$n.drive"; } >"$tmp/count-stack-$n.drive"
done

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

# The Debian python3 when there is one (a python3 earlier on the path may be
# a wrapper that takes long to start).
python=$(command -v /usr/bin/python3 || command -v python3 || true)

tools=(memory memory-stack qt qt-stack)
if [ -n "$other" ]; then tools+=(other-memory other-qt); fi
for peer in dc bc; do
    if command -v $peer >/dev/null; then tools+=($peer); fi
done
if [ -n "$python" ]; then tools+=(python3); fi

# drive_run SCRIPT COMMAND...: one run of a script of the driver.
drive_run() {
    local script=$1
    shift
    rm -rf "$tmp/profile"
    mkdir -p "$tmp/profile"
    "$@" --profile-dir "$tmp/profile" <"$tmp/$script.drive"
}

# run_one TOOL N: TOOL's counting loop of N iterations.
run_one() {
    local n=$2
    case $1 in
    memory) drive_run "count-$n" "$drive" ;;
    memory-stack) drive_run "count-stack-$n" "$drive" ;;
    qt) drive_run "count-$n" env "${unset_env[@]}" "${set_env[@]}" "$drive" --screen qt ;;
    qt-stack)
        drive_run "count-stack-$n" env "${unset_env[@]}" "${set_env[@]}" "$drive" --screen qt
        ;;
    other-memory) drive_run "count-$n" "$other/bin/vexilo-drive" ;;
    other-qt)
        drive_run "count-$n" env "${unset_env[@]}" "${set_env[@]}" "$other/bin/vexilo-drive" \
            --screen qt
        ;;
    # The counter in register b, counted down to 0 by a macro that calls
    # itself while it is above 0.
    dc) dc -e "[lb1-dsb0<A]sA $n sb lAx" ;;
    bc) echo "b = $n; while (b > 0) b = b - 1" | bc -q ;;
    python3) "$python" -c "b = $n
while b > 0:
    b -= 1" ;;
    esac
}

name_of() {
    case $1 in
    memory) echo "vexilo-drive (in-memory screen)" ;;
    memory-stack) echo "  with the stack window open" ;;
    qt) echo "vexilo-drive --screen qt ($platform)" ;;
    qt-stack) echo "  with the stack window open" ;;
    other-memory) echo "the other build (in-memory screen)" ;;
    other-qt) echo "the other build --screen qt ($platform)" ;;
    python3) echo "python3 ($("$python" --version 2>&1 | cut -d' ' -f2))" ;;
    *) echo "$1" ;;
    esac
}

# The loop really ran to its end (the program's status is idle again, its
# name shows).
for tool in "${tools[@]}"; do
    case $tool in dc | bc | python3) continue ;; esac
    run_one $tool 1000 2>"$tmp/stderr" | grep -q '"name":"count.txt","pstatus":"idle"' ||
        { echo "the counting program did not run: $tool" >&2; cat "$tmp/stderr" >&2; exit 1; }
done

now() { date +%s%N; }

declare -A best
# One round: every tool once for every count, in turn.
round() {
    local tool n t0 t1 key
    for n in 0 "${counts[@]}"; do
        for tool in "${tools[@]}"; do
            t0=$(now)
            run_one "$tool" "$n" >/dev/null 2>&1
            t1=$(now)
            key=$tool/$n
            if [ -z "${best[$key]:-}" ] || [ $((t1 - t0)) -lt "${best[$key]}" ]; then
                best[$key]=$((t1 - t0))
            fi
        done
    done
}

echo "counting loop, whole processes, best of $runs interleaved runs, start-up taken off"
echo "($(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) before)"
for ((r = 0; r < runs; r++)); do round; done
echo "(load average $(cut -d' ' -f1-3 /proc/loadavg) after)"

# ns_per N TOOL: nanoseconds an iteration, start-up taken off.
ns_per() {
    awk -v a="${best[$2/$1]}" -v z="${best[$2/0]}" -v n="$1" 'BEGIN { printf "%.1f", (a - z) / n }'
}

step=
if [ -x "$build/bin/vexilo-bench" ]; then
    bench_rate() { # BENCHMARK: the best M iterations/s of RUNS repetitions
        "$build/bin/vexilo-bench" --benchmark_filter="$1\$" --benchmark_repetitions="$runs" \
            2>/dev/null | sed -n 's/.*iterations\/s=\([0-9.]*\)M\/s.*/\1/p' | sort -g | tail -n 1
    }
    step_rate=$(bench_rate BM_CounterStepAlone)
    loop_rate=$(bench_rate BM_CountingLoopMemoryScreen)
    step=$(awk -v r="$step_rate" 'BEGIN { printf "%.1f", 1000 / r }')
    loop=$(awk -v r="$loop_rate" 'BEGIN { printf "%.1f", 1000 / r }')
fi

for n in "${counts[@]}"; do
    echo
    echo "$n iterations:"
    for tool in "${tools[@]}"; do
        awk -v name="$(name_of "$tool")" -v ns="${best[$tool/$n]}" -v z="${best[$tool/0]}" \
            -v per="$(ns_per "$n" "$tool")" \
            'BEGIN { printf "  %-36s %7.3f s (start %5.3f s) %8.1f ns an iteration\n",
                     name, ns / 1e9, z / 1e9, per }'
    done
    memory=$(ns_per "$n" memory)
    echo "  time of an iteration over vexilo-drive's on the in-memory screen:"
    for tool in "${tools[@]}"; do
        [ "$tool" = memory ] && continue
        awk -v name="$(name_of "$tool")" -v t="$(ns_per "$n" "$tool")" -v m="$memory" \
            'BEGIN { printf "    %-34s %6.2f\n", name, t / m }'
    done
    if [ -n "$step" ]; then
        awk -v m="$memory" -v s="$step" \
            'BEGIN { printf "  vexilo-drive over the counter step alone (%.1f ns): %.2f\n", s, m / s }'
    fi
done

if [ -n "$step" ]; then
    echo
    echo "in one process (vexilo-bench):"
    printf "  %-36s %8.1f ns an iteration\n" "counter step of dse alone" "$step"
    printf "  %-36s %8.1f ns an iteration (%.2f of the counter step)\n" \
        "counting loop, in-memory screen" "$loop" "$(awk -v a="$loop" -v b="$step" 'BEGIN { print a / b }')"
fi
