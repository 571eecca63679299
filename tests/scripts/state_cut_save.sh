#!/usr/bin/env bash
# A save that is cut off never leaves a truncated or empty state file: the
# new text goes to a file beside the old one that has no name until it is
# whole, and is then renamed over it. Cut-offs tried here: a file-size limit
# half-way through the write (a write error like a full disk: the
# calculator goes on and says so, whether or not SIGXFSZ was ignored), a
# full small file system (when one can be mounted), and SIGKILL at random
# moments.
set -u
build=$1
drive=$build/bin/vexilo-drive
dir=$(mktemp -d)
trap 'umount "$dir/small" 2>/dev/null; rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# The previous state: 28 variables of 17 digits and a comment make a file of
# about 1.6 KB. Status[14]=5 is not read back, so any new save differs.
# old_state DIR: writes DIR/vexilo.ini and keeps a copy as DIR.before.
old_state() {
    {
        echo "; the previous state"
        echo "[Display Buffer]"
        echo "Display= 7"
        echo "[Stack Registers]"
        echo "Stack[0]=7"
        echo "[Variables Registers]"
        for k in a b c d e f g h i j k l m n o p q r s t u v w x y z ii '(i)'; do
            echo "$k =1.2345678901234567E+100"
        done
        echo "[Status Flags]"
        echo "Status[3]=1"
        echo "Status[14]=5"
        echo "[Keystroke Buffer]"
        echo "Last Key=sum"
    } >"$1/vexilo.ini"
    cp "$1/vexilo.ini" "$1.before"
}

# The script of a run: a new number, then off, which saves.
script=$'type 5\nclick 70\n'

# 1. Cut off half-way: 1 KB of file size allowed, the save needs more. The
# limit's signal does not end the calculator: the write fails as on a full
# disk, and standard error names the file and the reason.
mkdir "$dir/killed"
old_state "$dir/killed"
(
    ulimit -f 1
    printf '%s' "$script" | "$drive" --profile-dir "$dir/killed" >/dev/null 2>"$dir/killed.err"
) 2>/dev/null
status=$?
[ "$status" -eq 0 ] || fail "the file-size limit ended the calculator (exit $status)"
grep -q "$dir/killed/vexilo.ini: File too large" "$dir/killed.err" &&
    ok "cut off half-way: it says so: $(cat "$dir/killed.err")" ||
    fail "cut off half-way: standard error: $(cat "$dir/killed.err")"
cmp -s "$dir/killed/vexilo.ini" "$dir/killed.before" &&
    ok "cut off half-way: the previous file is intact" ||
    fail "cut off half-way: the state file changed"
# The cut-off text had no name yet: nothing is left beside the file.
left=$(find "$dir/killed" -mindepth 1 ! -name vexilo.ini -printf '%f ')
[ -z "$left" ] && ok "cut off half-way: no temporary file is left" ||
    fail "cut off half-way: left $left"
# The next start reads the previous state.
out=$(printf 'print\n' | "$drive" --profile-dir "$dir/killed")
grep -q '"lastkey":"sum"' <<<"$out" && grep -q '"x":"7"' <<<"$out" &&
    ok "the next start reads the previous state" || fail "the next start: $out"

# 2. The write fails (EFBIG, as a full disk gives ENOSPC): the run ends
# normally, the previous file is intact and no temporary file is left.
mkdir "$dir/failed"
old_state "$dir/failed"
(
    trap '' XFSZ
    ulimit -f 1
    printf '%s' "$script" | "$drive" --profile-dir "$dir/failed" >/dev/null 2>&1
)
status=$?
[ "$status" -eq 0 ] || fail "a failed save ended the run with $status"
cmp -s "$dir/failed/vexilo.ini" "$dir/failed.before" &&
    ok "failed write: the previous file is intact" || fail "failed write: the state file changed"
[ -z "$(find "$dir/failed" -name '.vexilo.ini.*')" ] &&
    ok "failed write: no temporary file is left" || fail "failed write: a temporary file is left"

# 3. A full file system, where one can be mounted: a 4 KB tmpfs holds the
# old file and has no room for the new one.
mkdir -p "$dir/small"
if mount -t tmpfs -o size=4k tmpfs "$dir/small" 2>/dev/null; then
    old_state "$dir/small"
    printf '%s' "$script" | "$drive" --profile-dir "$dir/small" >/dev/null 2>&1
    cmp -s "$dir/small/vexilo.ini" "$dir/small.before" &&
        ok "full file system: the previous file is intact" ||
        fail "full file system: the state file changed"
    umount "$dir/small"
else
    echo "skip: no tmpfs can be mounted here"
fi

# 4. SIGKILL at random moments of many runs: the file is always whole,
# the previous one or a new one (whose last line is then the last key that
# a save writes into a section it appended to the previous file).
mkdir "$dir/random"
old_state "$dir/random"
damaged=0
for i in $(seq 1 40); do
    printf 'type %d\nclick 70\n' "$i" | "$drive" --profile-dir "$dir/random" >/dev/null 2>&1 &
    pid=$!
    sleep "0.00$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    f="$dir/random/vexilo.ini"
    if ! cmp -s "$f" "$dir/random.before" &&
        ! { head -1 "$f" | grep -q '^; the previous state$' &&
            tail -1 "$f" | grep -q '^ProgramFlags\[5\]=0$' &&
            grep -q '^(i) =1.2345678901234567E+100$' "$f" &&
            grep -q '^Last Key=' "$f"; }; then
        fail "run $i left a damaged file"
        cat "$f"
        damaged=1
        break
    fi
done
[ "$damaged" -eq 0 ] && ok "40 runs killed at random moments left whole files"

[ "$failures" -eq 0 ]
