#!/usr/bin/env bash
# Every save that fails says on standard error which file and why, in one
# line, and the calculator still ends normally with the previous file as it
# was: a full disk (a file-size limit, and a full tmpfs where one can be
# mounted), a directory that cannot be written, a configuration path
# through a regular file, too few file descriptors (ulimit -n 6), a path
# longer than PATH_MAX. A directory at the spare name an earlier version
# used is no obstacle any more. No memory to read a large state file
# (ulimit -v) starts the calculator with the defaults, says why and leaves
# the file alone.
set -u
build=$1
drive=$build/bin/vexilo-drive
dir=$(mktemp -d)
chmod 755 "$dir"
mounted=
trap '[ -n "$mounted" ] && umount "$mounted"; chmod -R u+rwx "$dir"; rm -rf "$dir"' EXIT
mkdir "$dir/exe"
cp "$drive" "$dir/exe/"
chmod 755 "$dir/exe" "$dir/exe/"*
drive=$dir/exe/$(basename "$drive")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# says NAME DIR REASON [RUNNER...]: a run that saves in DIR ends with 0
# and says in one line that DIR/vexilo.ini was not saved, for REASON. Its
# standard error goes through a pipe, which no file-size limit stops.
says() {
    local name=$1 d=$2 reason=$3 status
    shift 3
    ( "$@" "$drive" --profile-dir "$d" <<<$'type 5\nclose' 2>&1 >/dev/null
      echo "status $?" ) 2>&1 | cat >"$dir/err"
    status=$(sed -n 's/^status //p' "$dir/err")
    local line="vexilo: the state of this run was not saved to $d/vexilo.ini: $reason"
    [ "$status" = 0 ] && [ "$(grep -c '^vexilo:' "$dir/err")" -eq 1 ] && grep -qxF "$line" "$dir/err" &&
        ok "$name: $reason" || fail "$name: $(cat "$dir/err")"
}
limit_size() { ulimit -f 0; "$@"; }
limit_files() { ulimit -n 6; "$@"; }
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

mkdir "$dir/size"
says "a file-size limit" "$dir/size" "File too large" limit_size
[ -z "$(ls -A "$dir/size")" ] || fail "a file-size limit left: $(ls -A "$dir/size")"

mkdir "$dir/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k tmpfs "$dir/full" 2>/dev/null; then
    mounted=$dir/full
    dd if=/dev/zero of="$dir/full/fill" bs=1k 2>/dev/null || true
    says "a full disk" "$dir/full" "No space left on device"
    umount "$dir/full"
    mounted=
else
    echo "skip: no tmpfs can be mounted here"
fi

mkdir "$dir/locked"
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null; then
        chown 65534:65534 "$dir/locked"
        chmod 555 "$dir/locked"
        says "a directory that cannot be written" "$dir/locked" "Permission denied" as_user
    fi
else
    chmod 555 "$dir/locked"
    says "a directory that cannot be written" "$dir/locked" "Permission denied"
fi

echo text >"$dir/plain"
says "a configuration path through a regular file" "$dir/plain/vexilo" "Not a directory"
[ "$(cat "$dir/plain")" = text ] || fail "the regular file changed"

# The sanitizers' runtime needs descriptors of its own (it checks memory
# through a pipe) and has no address space under a limit.
sanitized=false
ldd "$drive" 2>/dev/null | grep -Eq 'lib(a|ub)san' && sanitized=true

mkdir "$dir/fds"
if $sanitized; then
    echo "skip: ulimit -n 6 under the sanitizers"
else
    says "ulimit -n 6" "$dir/fds" "Too many open files" limit_files
fi

long=$dir
while [ ${#long} -le 4200 ]; do long=$long/$(printf 'd%.0s' $(seq 1 200)); done
says "a path longer than PATH_MAX" "$long" "File name too long"

mkdir -p "$dir/spare/.vexilo.ini.new/inside"
printf 'type 5\nclose\n' | "$drive" --profile-dir "$dir/spare" >/dev/null 2>"$dir/err"
[ ! -s "$dir/err" ] && grep -q '^Display= 5_$' "$dir/spare/vexilo.ini" &&
    [ -d "$dir/spare/.vexilo.ini.new/inside" ] &&
    ok "a directory at an earlier version's spare name: saved, the directory left" ||
    fail "a directory at the spare name: $(cat "$dir/err"); $(ls -a "$dir/spare")"

# No memory for a large state file: 96 MiB in a note, and less address
# space than that above what the calculator needs with a small file.
if $sanitized; then
    echo "skip: no address-space limit under the sanitizers"
else
    mkdir "$dir/memory"
    { printf '[Display Buffer]\nDisplay= 42\n; '; head -c $((96 << 20)) /dev/zero | tr '\0' x; echo; } \
        >"$dir/memory/vexilo.ini"
    before=$(md5sum <"$dir/memory/vexilo.ini")
    # The address space of a start with a small file, once it is up.
    mkdir "$dir/small"
    mkfifo "$dir/in"
    "$drive" --profile-dir "$dir/small" <"$dir/in" >"$dir/small.out" 2>/dev/null &
    pid=$!
    exec 4>"$dir/in"
    printf 'print\n' >&4
    for _ in $(seq 1 200); do grep -q '"x"' "$dir/small.out" && break; sleep 0.05; done
    peak=$(awk '/^VmPeak/ { print $2 }' "/proc/$pid/status")
    exec 4>&-
    wait "$pid"
    limit=$((peak + 48 * 1024))
    out=$( (ulimit -v "$limit"; printf 'print\nclose\n' | "$drive" --profile-dir "$dir/memory" 2>"$dir/err"
        echo "status $?"))
    grep -q '^status 0$' <<<"$out" && grep -q '"display":" 0"' <<<"$out" &&
        grep -q "$dir/memory/vexilo.ini: it cannot be read (Cannot allocate memory)" "$dir/err" &&
        [ "$(md5sum <"$dir/memory/vexilo.ini")" = "$before" ] &&
        ok "no memory for the state file (ulimit -v $limit KB): the defaults, said so, the file left" ||
        fail "no memory: $out $(cat "$dir/err")"
fi

[ "$failures" -eq 0 ]
