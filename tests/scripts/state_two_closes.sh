#!/usr/bin/env bash
# Two calculators closing at once, each save held up at a chosen call (the
# preloaded libvexilo-save-faults.so waits there) while the other's save
# runs to its end: each save has a spare name of its own, so neither takes
# the other's away. Both end normally and say nothing; the one whose rename
# comes last wins, and its file is whole; nothing is left beside it.
set -u
build=$1
drive=$build/bin/vexilo-drive
faults=$build/lib/libvexilo-save-faults.so
[ -f "$faults" ] || { echo "no $faults"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

for call in linkat renameat fsync; do
    for tmpfile in yes no; do
        # Without unnamed files the spare is made under its name: no link.
        [ "$call" = linkat ] && [ "$tmpfile" = no ] && continue
        name="held at $call, $([ "$tmpfile" = yes ] && echo "unnamed files" || echo "no unnamed files")"
        d="$dir/$call-$tmpfile"
        mkdir -p "$d"
        printf '[Display Buffer]\nDisplay= 1\n[Keystroke Buffer]\nLast Key=sum\n' >"$d/vexilo.ini"
        notmp=
        [ "$tmpfile" = no ] && notmp=1
        # The first closes first and waits at the call; the second closes
        # meanwhile and is done before the first goes on.
        printf 'type 11\nclose\n' | env VEXILO_DELAY_AT=$call VEXILO_DELAY_MS=1500 \
            ${notmp:+VEXILO_NO_TMPFILE=1} LD_PRELOAD="$faults" \
            "$drive" --profile-dir "$d" >/dev/null 2>"$dir/first.err" &
        first=$!
        sleep 0.5
        printf 'type 22\nclose\n' | env ${notmp:+VEXILO_NO_TMPFILE=1} LD_PRELOAD="$faults" \
            "$drive" --profile-dir "$d" >/dev/null 2>"$dir/second.err"
        second=$?
        wait "$first"
        first=$?
        [ "$first" -eq 0 ] && [ "$second" -eq 0 ] && [ ! -s "$dir/first.err" ] &&
            [ ! -s "$dir/second.err" ] || fail "$name: exit $first and $second: $(cat "$dir"/*.err)"
        # The first one's rename came last: its state is the file's, whole.
        grep -q '^Display= 11_$' "$d/vexilo.ini" && grep -q '^ProgramFlags\[5\]=0$' "$d/vexilo.ini" &&
            grep -q '^Last Key=sum$' "$d/vexilo.ini" &&
            [ "$(find "$d" -mindepth 1 ! -name vexilo.ini | wc -l)" -eq 0 ] &&
            ok "$name: both saved, the last rename wins whole, nothing is left" ||
            fail "$name: $(ls -a "$d"); $(cat "$d/vexilo.ini")"
    done
done

[ "$failures" -eq 0 ]
