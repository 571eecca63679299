#!/usr/bin/env bash
# A state that cannot be saved (a directory stands where the file should
# be) as a person closes the calculator, on the in-memory screen and on the
# Qt screen (on Qt's offscreen platform): a box names the file and why; Stay
# Open keeps the calculator and what was typed, a key right after it goes
# on with the number; the close button again, then Close Anyway, ends it
# normally. Each save tried says so in one line on standard error, and both
# screens report the same, byte for byte. Closed by the end of its input
# (as by a signal) it asks nothing.
set -u
build=$1
drive=$build/bin/vexilo-drive
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_RUNTIME_DIR=$dir/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

script='type 5
close
print
control save-failed-path
control save-failed-reason
click cancel
print
type 6
print
close
click ok
'

screens=(memory)
if [ -x "$build/bin/vexilo-drive-qt" ]; then
    screens+=(qt)
else
    echo "skip: the Qt screen is not built"
fi
for screen in "${screens[@]}"; do
    d="$dir/$screen"
    mkdir -p "$d/vexilo.ini/inside"
    QT_QPA_PLATFORM=offscreen "$drive" --screen "$screen" --profile-dir "$d" <<<"$script" \
        >"$dir/$screen.out" 2>"$dir/$screen.err"
    status=$?
    [ "$status" -eq 0 ] || fail "$screen: exit $status: $(cat "$dir/$screen.err")"
    # The reports with the directory of the run made the same.
    sed "s|$d|DIR|g" "$dir/$screen.out" >"$dir/$screen.report"
    [ -d "$d/vexilo.ini/inside" ] || fail "$screen: the directory was touched"
    # (Qt's offscreen platform says things of its own there.)
    lines=$(grep -c "^vexilo: the state of this run was not saved to $d/vexilo.ini: " "$dir/$screen.err")
    [ "$lines" -eq 2 ] && [ "$(grep -c '^vexilo:' "$dir/$screen.err")" -eq 2 ] &&
        ok "$screen: one line on standard error for each of the two saves tried" ||
        fail "$screen: standard error: $(cat "$dir/$screen.err")"
done

out=$dir/memory.report
grep -q '"dialog":9400' "$out" && grep -q '"text":"DIR/vexilo.ini"' "$out" &&
    grep -q '"text":"It is not a regular file (or a link leads to something else)."' "$out" &&
    ok "the box names the file and why" || fail "the box: $(cat "$out")"
# After Stay Open: the calculator with the number typed, then the key after.
[ "$(grep -c '"display":" 5_"' "$out")" -ge 1 ] && grep -q '"display":" 56_"' "$out" &&
    ok "stay open keeps the number, and the next key goes on with it" ||
    fail "after stay open: $(cat "$out")"
if [ -f "$dir/qt.report" ]; then
    cmp -s "$dir/memory.report" "$dir/qt.report" &&
        ok "the Qt screen reports what the in-memory screen does" ||
        fail "the screens differ: $(diff "$dir/memory.report" "$dir/qt.report")"
fi

# The end of the input closes the calculator as the end of a session does:
# no box, the one line.
d="$dir/end"
mkdir -p "$d/vexilo.ini/inside"
printf 'type 5\n' | "$drive" --profile-dir "$d" >"$dir/end.out" 2>"$dir/end.err"
status=$?
[ "$status" -eq 0 ] && [ "$(wc -l <"$dir/end.err")" -eq 1 ] &&
    ok "the end of the input closes without asking: $(cat "$dir/end.err")" ||
    fail "the end of the input: exit $status, $(cat "$dir/end.err")"

[ "$failures" -eq 0 ]
