#!/usr/bin/env bash
# The tape window's Save... by the rules of the state file: a link of the
# user to a regular file is followed and the file it leads to replaced (the
# link stays); a symbolic link of another user, a pipe, a device, a link to
# a pipe, a file of mode 444 (also for root) and, for a user in a shared
# folder, another user's file it may not write are refused: a box names the
# file and the reason, and everything stays as it was. A file replaced
# keeps its owner, group and mode (root saving a user's file leaves it the
# user's). A file-size limit is a write error: the box says so and the
# calculator goes on (its state saved at the end); a save killed before its
# rename leaves its spare, which the next save removes.
set -u
build=$1
drive=$build/bin/vexilo-drive
faults=$build/lib/libvexilo-save-faults.so
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'rm -rf "$dir"' EXIT
# The runs use copies in the test's own directory, which every user can
# reach: the build tree may stand below a directory of root's alone.
mkdir "$dir/exe"
cp "$drive" "$faults" "$dir/exe/"
chmod 755 "$dir/exe" "$dir/exe/"*
drive=$dir/exe/$(basename "$drive")
faults=$dir/exe/$(basename "$faults")
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
root=false
[ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && root=true

# What stands under $1: every entry's type, owner, mode, link target and text.
tree() {
    find "$1" -printf '%P %y %U:%G %m %l\n' | sort
    find "$1" -type f -exec md5sum {} + | sort
}

# save RUNNER PATH: a step on the tape, then Save... to PATH; prints the
# box's reason ("" when no box came). The run's own state goes to
# $dir/profile-NAME.
save() {
    local runner=$1 path=$2 out
    mkdir -p "$dir/profile"
    out=$(printf 'type 5\nmenu view-tape\nclick +\nsave %s\nclick tape-save\ncontrol tape-failed-reason\nprint\n' \
        "$path" | $runner "$drive" --profile-dir "$dir/profile" 2>/dev/null)
    grep -o '"text":"[^"]*"' <<<"$out" | head -n 1 | sed 's/"text":"\(.*\)"/\1/'
}

# refused NAME RUNNER PATH REASON: the save of PATH is refused with REASON
# and nothing under the case's directory changes.
refused() {
    local name=$1 runner=$2 path=$3 reason=$4 before got
    before=$(tree "$(dirname "$path")")
    got=$(save "$runner" "$path")
    [ "$got" = "$reason" ] && [ "$(tree "$(dirname "$path")")" = "$before" ] &&
        ok "$name: refused ($got), everything as it was" ||
        fail "$name: '$got'; $(tree "$(dirname "$path")")"
}

# A link to a regular file: followed, the file replaced, the link kept.
d="$dir/link"
mkdir -p "$d/real"
echo old >"$d/real/t.txt"
ln -s real/t.txt "$d/t.txt"
got=$(save env "$d/t.txt")
[ -z "$got" ] && [ -L "$d/t.txt" ] && grep -q '^program tape$' "$d/real/t.txt" &&
    [ "$(find "$d" -name '.t.txt.*' | wc -l)" -eq 0 ] &&
    ok "a link to a regular file: followed, its file replaced, the link kept" ||
    fail "a link to a regular file: '$got'; $(tree "$d")"

d="$dir/pipe"
mkdir -p "$d/elsewhere"
mkfifo "$d/t.txt" "$d/elsewhere/p"
refused "a pipe" env "$d/t.txt" "It is not a regular file (or a link leads to something else)."
ln -s elsewhere/p "$d/l.txt"
refused "a link to a pipe" env "$d/l.txt" "It is not a regular file (or a link leads to something else)."
if mknod "$d/null.txt" c 1 3 2>/dev/null; then
    refused "a device" env "$d/null.txt" "It is not a regular file (or a link leads to something else)."
else
    echo "skip: no device node can be made here"
fi

d="$dir/readonly"
mkdir -p "$d"
echo old >"$d/t.txt"
chmod 444 "$d/t.txt"
refused "a file of mode 444" env "$d/t.txt" "It is read-only."

if $root; then
    # Another user's link in a folder root writes to (root run with that
    # user's HOME): not followed, whatever it leads to.
    d="$dir/planted"
    mkdir -p "$d"
    echo secret >"$dir/secret"
    chmod 600 "$dir/secret"
    chown 65534:65534 "$d"
    as_nobody ln -s "$dir/secret" "$d/t.txt"
    refused "another user's link, saved by root" env "$d/t.txt" \
        "It is a symbolic link that belongs to another user."
    [ "$(cat "$dir/secret")" = secret ] || fail "the file the planted link leads to changed"

    # A user in a shared folder, another user's file it may not write.
    d="$dir/shared"
    mkdir -p "$d"
    chmod 777 "$d"
    echo theirs >"$d/t.txt"
    chmod 644 "$d/t.txt"
    refused "another user's file in a shared folder, saved by a user" as_nobody "$d/t.txt" \
        "You have no permission to write it."

    # Root replacing a user's file: it stays the user's, with its mode.
    d="$dir/users"
    mkdir -p "$d"
    echo old >"$d/t.txt"
    chown 65534:65534 "$d" "$d/t.txt"
    chmod 640 "$d/t.txt"
    got=$(save env "$d/t.txt")
    [ -z "$got" ] && [ "$(stat -c '%u:%g %a' "$d/t.txt")" = "65534:65534 640" ] &&
        grep -q '^program tape$' "$d/t.txt" &&
        ok "root replacing a user's file leaves it the user's, with its mode" ||
        fail "root replacing a user's file: '$got'; $(stat -c '%u:%g %a' "$d/t.txt")"
else
    echo "skip: the cases of other users need root and setpriv"
fi

# A file-size limit: a long tape in 2 KB: the box says so; the calculator
# goes on, and its own state (a smaller file) is saved at the end.
d="$dir/limit"
mkdir -p "$d/profile"
{
    printf 'menu view-tape\n'
    for i in $(seq 1 200); do printf 'type 1\nclick +\n'; done
    printf 'save %s\nclick tape-save\ncontrol tape-failed-reason\nclick ok\ntype 7\n' "$d/t.txt"
} >"$dir/long.script"
(
    ulimit -f 2
    "$drive" --profile-dir "$d/profile" <"$dir/long.script" >"$dir/limit.out" 2>/dev/null
    echo $? >"$dir/limit.status"
)
[ "$(cat "$dir/limit.status")" -eq 0 ] && grep -q '"text":"File too large."' "$dir/limit.out" &&
    [ ! -e "$d/t.txt" ] && [ -z "$(find "$d" -maxdepth 1 -name '.t.txt*')" ] &&
    grep -q '^Display= 7_$' "$d/profile/vexilo.ini" &&
    ok "a file-size limit: the box says so, nothing is left, the calculator goes on and saves" ||
    fail "a file-size limit: status $(cat "$dir/limit.status"), $(cat "$dir/limit.out"); $(ls -a "$d")"

# Killed before its rename: the spare stays; the next save removes it.
d="$dir/killed"
mkdir -p "$d"
echo old >"$d/t.txt"
save "env VEXILO_KILL_AT=renameat LD_PRELOAD=$faults" "$d/t.txt" >/dev/null
spares=$(find "$d" -name '.t.txt.new-??????' | wc -l)
[ "$(cat "$d/t.txt")" = old ] && [ "$spares" -eq 1 ] || fail "the kill left: $(ls -a "$d")"
got=$(save env "$d/t.txt")
[ -z "$got" ] && [ "$(find "$d" -mindepth 1 | wc -l)" -eq 1 ] && grep -q '^program tape$' "$d/t.txt" &&
    ok "a save killed before its rename: the next save removes its spare" ||
    fail "after the kill: '$got'; $(ls -a "$d")"

[ "$failures" -eq 0 ]
