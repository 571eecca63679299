#!/usr/bin/env bash
# A save killed at any moment (SIGKILL, which no program can catch) leaves
# the state file whole and nothing beside it that a later run would not
# clear: the new text has no name of its own until it is complete, and the
# spare name it may hold for the instant before it takes the file's place
# is removed by the next save. The kills fall at random times in the
# later part of a run, where the save is (state_kill_at_calls.sh kills at
# chosen calls of the save instead).
# Usage: state_kill_leftovers.sh BUILD_DIR [KILLS]   (KILLS: 30 by default)
set -u
build=$1
kills=${2:-30}
drive=$build/bin/vexilo-drive
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

d="$dir/state"
mkdir "$d"
{
    echo "; the previous state"
    echo "[Display Buffer]"
    echo "Display= 7"
    echo "[Keystroke Buffer]"
    echo "Last Key=sum"
} >"$d/vexilo.ini"

# One run, killed after $2 microseconds unless it is over by then: its exit
# status (137 when it was killed). In a subshell, so that the shell says
# nothing of the kill.
run_killed_after() {
    (printf 'type %d\nclick 70\n' "$1" |
        timeout -s KILL "$(printf '%d.%06d' $(($2 / 1000000)) $(($2 % 1000000)))" \
            "$drive" --profile-dir "$d" >/dev/null 2>&1) 2>/dev/null
}

# How long a run takes, as the kills count it: the shortest delay after
# which three runs in a row were over, found by doubling and then halving
# the step.
span=250
until run_killed_after 0 "$span" && run_killed_after 0 "$span" && run_killed_after 0 "$span"; do
    span=$((span * 2))
done
step=$((span / 4))
while [ "$step" -ge 50 ]; do
    if run_killed_after 0 $((span - step)) && run_killed_after 0 $((span - step)) &&
        run_killed_after 0 $((span - step)); then
        span=$((span - step))
    fi
    step=$((step / 2))
done
# The kills fall in its last two thirds, where the save is (the first third
# is the start of the process).
first=$((span / 3))
echo "a run takes about $span us at first; the kills fall after $first to $span us"

# Runs until KILLS of them were killed before they ended (those that end
# first are checked as well).
killed=0
spare_seen=0
i=0
while [ "$killed" -lt "$kills" ] && [ "$i" -lt $((kills * 20)) ]; do
    i=$((i + 1))
    delay=$((first + (RANDOM * 32768 + RANDOM) % (span - first + 1)))
    run_killed_after "$i" "$delay"
    status=$?
    # The window follows how long runs take now (other work on the machine
    # changes it): a run that ended before its kill narrows it, a killed one
    # widens it, so that about half the kills come near the end of a run,
    # where the save is.
    if [ "$status" -eq 137 ]; then
        killed=$((killed + 1))
        span=$((span + span / 20))
    else
        span=$((span - span / 20 > 300 ? span - span / 20 : 300))
    fi
    first=$((span / 3))
    { head -1 "$d/vexilo.ini" | grep -q "^; the previous state$" &&
        tail -1 "$d/vexilo.ini" | grep -q "^ProgramFlags\[5\]=0$"; } ||
        { fail "run $i (killed after ${delay} us): the state file is damaged"; break; }
    left=$(find "$d" -mindepth 1 ! -name vexilo.ini ! -name '.vexilo.ini.new-??????' -printf '%f ')
    if [ -n "$left" ]; then
        fail "run $i (killed after ${delay} us) left: $left"
        find "$d" -mindepth 1 ! -name vexilo.ini ! -name '.vexilo.ini.new-??????' -delete
    fi
    [ -n "$(find "$d" -name '.vexilo.ini.new-??????')" ] && spare_seen=$((spare_seen + 1))
done
echo "$killed of $i runs were killed; the spare name was seen after $spare_seen of them"
[ "$killed" -eq "$kills" ] || fail "only $killed runs were killed"

# A save that runs to its end clears what a killed one may have left.
printf 'type 1\nclick 70\n' | "$drive" --profile-dir "$d" >/dev/null 2>&1
left=$(find "$d" -mindepth 1 ! -name vexilo.ini -printf '%f ')
[ -z "$left" ] && ok "after $kills kills and one whole save only the state file is there" ||
    fail "after the last save: $left"

[ "$failures" -eq 0 ]
