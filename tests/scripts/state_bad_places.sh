#!/usr/bin/env bash
# The state file where it cannot be written: a directory without write
# permission, a directory in the file's place, a missing configuration
# directory. The calculator starts, runs and ends normally each time, and
# what was there before stays as it was.
set -u
build=$1
drive=$build/bin/vexilo-drive
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'chmod -R u+w "$dir"; rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# Root writes anywhere: the run without permission is made as nobody.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}

# 1. No permission to write in the directory: the old file is read, the
# save fails quietly.
mkdir "$dir/ro"
printf '[Display Buffer]\nDisplay= 42\n[Keystroke Buffer]\nLast Key=sum\n' >"$dir/ro/vexilo.ini"
cp "$dir/ro/vexilo.ini" "$dir/ro.before"
chmod 555 "$dir/ro"
chmod 444 "$dir/ro/vexilo.ini"
out=$(printf 'print\ntype 5\nclick 70\n' | as_user "$drive" --profile-dir "$dir/ro" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "no permission: the run ended with $status: $out"
grep -q '"display":" 42"' <<<"$out" && ok "no permission: the old state is read" ||
    fail "no permission: $out"
cmp -s "$dir/ro/vexilo.ini" "$dir/ro.before" && ok "no permission: the old file is unchanged" ||
    fail "no permission: the file changed"
[ "$(ls -A "$dir/ro" | wc -l)" -eq 1 ] && ok "no permission: nothing else was written" ||
    fail "no permission: $(ls -A "$dir/ro")"

# 2. A directory where the file should be.
mkdir -p "$dir/isdir/vexilo.ini/inside"
out=$(printf 'print\ntype 5\nclose\n' | "$drive" --profile-dir "$dir/isdir" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "a directory in the file's place: exit $status: $out"
grep -q '"display":" 0"' <<<"$out" && ok "a directory in the file's place: the defaults" ||
    fail "a directory in the file's place: $out"
[ -d "$dir/isdir/vexilo.ini/inside" ] && [ "$(ls -A "$dir/isdir" | wc -l)" -eq 1 ] &&
    ok "a directory in the file's place: it is left alone" || fail "the directory was touched"

# 3. The configuration directory does not exist yet: it is made, as the
# default place $XDG_CONFIG_HOME/vexilo is on a first start.
printf 'type 5\nclick 70\n' | XDG_CONFIG_HOME="$dir/xdg" "$build/bin/vexilo-drive" --real-profile >/dev/null 2>&1
[ -f "$dir/xdg/vexilo/vexilo.ini" ] && grep -q '^Display= 5_$' "$dir/xdg/vexilo/vexilo.ini" &&
    ok "the configuration directory is made: \$XDG_CONFIG_HOME/vexilo/vexilo.ini" ||
    fail "no state file in \$XDG_CONFIG_HOME/vexilo"

[ "$failures" -eq 0 ]
