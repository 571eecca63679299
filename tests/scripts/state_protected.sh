#!/usr/bin/env bash
# State files the save must leave as they are, through the calculator:
# one that cannot be read (the calculator starts with the defaults), one the
# user made read-only (it starts from it) — also when root runs it — and
# links that lead to something other than a regular file. Each run ends
# normally and everything stays byte for byte; the first two say so in one
# line on standard error. A link to a regular file stays a link, and the
# file it leads to gets the new state.
set -u
build=$1
drive=$build/bin/vexilo-drive
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'chmod -R u+rwx "$dir" 2>/dev/null; rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# What stands under $1: every entry's type, mode, link target and text.
tree() {
    find "$1" -printf '%P %y %m %l\n' | sort
    find "$1" -type f -exec md5sum {} + | sort
}

# A saved state with x = 42 in $1/vexilo.ini.
seed() {
    mkdir -p "$1"
    printf '[Display Buffer]\nDisplay= 42\n[Stack Registers]\nStack[0]=42\n[Keystroke Buffer]\nLast Key=sum\n' \
        >"$1/vexilo.ini"
}

# The run that would save: prints the state it started from, then x = 99
# and the window closes. $1: the directory; the rest runs it.
run() {
    local d=$1
    shift
    printf 'print\ntype 99\nclick 13\nclose\n' | "$@" "$drive" --profile-dir "$d" 2>"$dir/stderr"
}

as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
runners=(env)
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null && runners+=(as_nobody)
else
    runners=(env)
fi

# A file the running user cannot read, or one they made read-only.
for runner in "${runners[@]}"; do
    for mode in 000 444; do
        name="mode $mode, run by $([ "$runner" = env ] && id -un || echo nobody)"
        if [ "$mode" = 000 ] && [ "$runner" = env ] && [ "$(id -u)" -eq 0 ]; then
            # Root reads every file: to root a file of mode 000 is read-only.
            expect_x=42
        elif [ "$mode" = 000 ]; then
            expect_x=0
        else
            expect_x=42
        fi
        d="$dir/$runner-$mode"
        seed "$d"
        [ "$runner" = as_nobody ] && chown -R 65534:65534 "$d"
        chmod "$mode" "$d/vexilo.ini"
        before=$(tree "$d")
        out=$(run "$d" "$runner")
        status=$?
        [ "$status" -eq 0 ] || fail "$name: the run ended with $status"
        grep -q "\"x\":\"$expect_x\"" <<<"$out" && ok "$name: starts with x = $expect_x" ||
            fail "$name: started with $out"
        [ "$(tree "$d")" = "$before" ] && ok "$name: the file is left as it is" ||
            fail "$name: changed: $(tree "$d")"
        [ "$(wc -l <"$dir/stderr")" -eq 1 ] && grep -q "$d/vexilo.ini" "$dir/stderr" &&
            ok "$name: says so: $(cat "$dir/stderr")" || fail "$name: standard error: $(cat "$dir/stderr")"
    done
done

# Links to what is not a regular file, or into where no file can be made.
d="$dir/links"
mkdir -p "$d/conf" "$d/elsewhere"
mkfifo "$d/elsewhere/pipe"
targets=("$d/elsewhere/pipe" "$d/elsewhere" "$d/missing/vexilo.ini" "$d/elsewhere/pipe/x")
if mknod "$d/elsewhere/null" c 1 3 2>/dev/null; then
    targets+=("$d/elsewhere/null")
else
    echo "skip: no character device can be made here"
fi
for target in "${targets[@]}"; do
    rm -f "$d/conf/vexilo.ini"
    ln -s "$target" "$d/conf/vexilo.ini"
    before=$(tree "$d")
    out=$(run "$d/conf" env)
    status=$?
    [ "$status" -eq 0 ] && grep -q '"x":"0"' <<<"$out" || fail "link to $target: $status $out"
    [ "$(tree "$d")" = "$before" ] && ok "a link to ${target#"$d"/}: everything is left as it was" ||
        fail "a link to ${target#"$d"/}: changed: $(tree "$d")"
done

# A link that dangles into a directory the user cannot write to.
d="$dir/locked"
mkdir -p "$d/conf" "$d/locked"
ln -s ../locked/vexilo.ini "$d/conf/vexilo.ini"
runner=env
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$d"
    runner=as_nobody
fi
chmod 555 "$d/locked"
if [ "$runner" = env ] || command -v setpriv >/dev/null; then
    before=$(tree "$d")
    out=$(run "$d/conf" "$runner")
    status=$?
    [ "$status" -eq 0 ] && [ "$(tree "$d")" = "$before" ] &&
        ok "a link into a directory that cannot be written: everything is left as it was" ||
        fail "a link into a locked directory: $status, $(tree "$d")"
fi

# A link into a dotfiles directory: it stays a link, the file it leads to
# is replaced there, and nothing is left in either directory but the tape
# file beside the link.
d="$dir/dotfiles"
seed "$d/repo"
mkdir -p "$d/conf"
ln -s ../repo/vexilo.ini "$d/conf/vexilo.ini"
out=$(run "$d/conf" env)
grep -q '"x":"42"' <<<"$out" || fail "dotfiles link: started with $out"
[ -L "$d/conf/vexilo.ini" ] && [ "$(readlink "$d/conf/vexilo.ini")" = ../repo/vexilo.ini ] &&
    grep -q '^Stack\[0\]=99$' "$d/repo/vexilo.ini" &&
    [ "$(find "$d" -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')" = "conf conf/vexilo.ini conf/vexilo.tape repo repo/vexilo.ini " ] &&
    ok "a link to a regular file stays a link and its file gets the new state" ||
    fail "dotfiles link: $(find "$d" -printf '%P %y %l\n')"

[ "$failures" -eq 0 ]
