#!/usr/bin/env bash
# Root running the calculator with another user's HOME (a sudo that keeps
# HOME), in that user's configuration directory. A vexilo.ini link the user
# planted, or swapped in while the calculator ran, is not followed: it is
# neither read nor written through, the file it leads to stays as it was,
# and the save says so. Root's save of the user's own state file leaves it
# the user's (owner, group, mode), and a directory and file root makes
# there are the user's: the user's next start reads it and saves again.
set -u
build=$1
drive=$build/bin/vexilo-drive
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "skip: needs root and setpriv"
    exit 0
fi
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/exe"
cp "$drive" "$dir/exe/"
chmod 755 "$dir/exe" "$dir/exe/"*
drive=$dir/exe/$(basename "$drive")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

# A secret of root's that a planted link leads to.
secret=$dir/secret
printf '[Display Buffer]\nDisplay= 13\n' >"$secret"
chmod 600 "$secret"
cp "$secret" "$dir/secret.before"

# The user's home, theirs entirely.
home=$dir/home
mkdir -p "$home/.config/vexilo"
chown -R 65534:65534 "$home"
conf=$home/.config/vexilo

# 1. A link planted before the start.
as_user ln -s "$secret" "$conf/vexilo.ini"
out=$(printf 'print\ntype 99\nclose\n' | env -u XDG_CONFIG_HOME HOME="$home" "$drive" --real-profile 2>"$dir/err")
status=$?
[ "$status" -eq 0 ] && grep -q '"x":"0"' <<<"$out" && cmp -s "$secret" "$dir/secret.before" &&
    [ -L "$conf/vexilo.ini" ] && [ "$(find "$conf" -mindepth 1 | wc -l)" -eq 1 ] &&
    grep -q "$conf/vexilo.ini: it is a symbolic link that belongs to another user" "$dir/err" &&
    ok "a planted link: not read, not followed, said so: $(cat "$dir/err")" ||
    fail "a planted link: exit $status, $out, $(cat "$dir/err"); $(ls -la "$conf")"
rm "$conf/vexilo.ini"

# 2. A link swapped in while the calculator runs.
printf '[Display Buffer]\nDisplay= 42\n' >"$conf/vexilo.ini"
chown 65534:65534 "$conf/vexilo.ini"
mkfifo "$dir/in"
env -u XDG_CONFIG_HOME HOME="$home" "$drive" --real-profile <"$dir/in" >"$dir/out" 2>"$dir/err" &
pid=$!
exec 3>"$dir/in"
printf 'print\n' >&3
for _ in $(seq 1 100); do grep -q '"x"' "$dir/out" && break; sleep 0.05; done
as_user sh -c "rm '$conf/vexilo.ini' && ln -s '$secret' '$conf/vexilo.ini'"
printf 'type 99\nclose\n' >&3
exec 3>&-
wait "$pid"
status=$?
[ "$status" -eq 0 ] && grep -q '"display":" 42"' "$dir/out" && cmp -s "$secret" "$dir/secret.before" &&
    [ -L "$conf/vexilo.ini" ] && grep -q "belongs to another user" "$dir/err" &&
    ok "a link swapped in while it ran: not followed, said so" ||
    fail "a link swapped in: exit $status, $(cat "$dir/out" "$dir/err")"
rm "$conf/vexilo.ini"

# 3. The user's own file: root's save leaves it theirs, and they go on.
printf '[Display Buffer]\nDisplay= 42\n' >"$conf/vexilo.ini"
chown 65534:65534 "$conf/vexilo.ini"
chmod 640 "$conf/vexilo.ini"
printf 'type 5\nclose\n' | env -u XDG_CONFIG_HOME HOME="$home" "$drive" --real-profile >/dev/null 2>"$dir/err"
[ "$(stat -c '%u:%g %a' "$conf/vexilo.ini")" = "65534:65534 640" ] && grep -q '^Display= 5_$' "$conf/vexilo.ini" &&
    ok "root's save of the user's file keeps its owner, group and mode" ||
    fail "root's save: $(stat -c '%u:%g %a' "$conf/vexilo.ini"), $(cat "$dir/err")"
out=$(printf 'print\ntype 6\nclose\n' | as_user env -u XDG_CONFIG_HOME HOME="$home" "$drive" --real-profile 2>"$dir/err")
grep -q '"display":" 5_"' <<<"$out" && grep -q '^Display= 56_$' "$conf/vexilo.ini" && [ ! -s "$dir/err" ] &&
    ok "the user's next start reads it and saves again" ||
    fail "the user's next start: $out $(cat "$dir/err")"

# 4. No state yet: what root makes in the user's home is the user's.
rm -r "$home/.config"
printf 'type 7\nclose\n' | env -u XDG_CONFIG_HOME HOME="$home" "$drive" --real-profile >/dev/null 2>"$dir/err"
[ "$(stat -c '%u:%g' "$home/.config" "$conf" "$conf/vexilo.ini" | sort -u)" = "65534:65534" ] &&
    ok "the directories and the file root made in the user's home are the user's" ||
    fail "made by root: $(stat -c '%n %u:%g' "$home/.config" "$conf" "$conf/vexilo.ini")"
out=$(printf 'print\ntype 8\nclose\n' | as_user env -u XDG_CONFIG_HOME HOME="$home" "$drive" --real-profile 2>"$dir/err")
grep -q '"display":" 7_"' <<<"$out" && grep -q '^Display= 78_$' "$conf/vexilo.ini" && [ ! -s "$dir/err" ] &&
    ok "the user's next start reads it and saves again" ||
    fail "the user's next start: $out $(cat "$dir/err")"

[ "$failures" -eq 0 ]
