#!/usr/bin/env bash
# What a save that cannot be written leaves: a full disk (the file-size limit,
# and a full tmpfs where mounting is allowed), a configuration directory that
# cannot be written (read-only, or a path through a regular file), and a
# directory in the state file's place. In every case the calculator closes
# normally, the previous state file stays byte for byte as it was, no
# temporary file is left beside it, and the next start reads the old state.
# Usage: failure_save.sh BUILD_DIR
set -euo pipefail
drive="$1/bin/vexilo-drive"
[ -x "$drive" ] || { echo "no $drive" >&2; exit 1; }

work=$(mktemp -d)
mounted=""
cleanup() {
  if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || true; fi
  chmod -R u+rwx "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# x as the next start finds it in directory $1.
x_after_start() {
  printf 'print\n' | "$drive" --profile-dir "$1" | grep -o '"x":"[^"]*"' | head -n 1
}

# A state with x = 42, saved normally.
make_state() {
  mkdir -p "$1"
  printf 'type 42\nclick 13\nclose\n' | "$drive" --profile-dir "$1" >/dev/null
  [ -f "$1/vexilo.ini" ] || fail "no state file written in $1"
}

# The run whose save must fail: x = 99, then the window closes. $@ runs it.
changing_run() {
  printf 'type 99\nclick 13\nclose\n' | "$@" >/dev/null
}

# The state file in $1 is byte for byte $2, alone in its directory with the
# tape file that the run before kept, and the next start reads x = 42 from it.
expect_old_state() {
  cmp -s "$1/vexilo.ini" "$2" || fail "$3: the state file changed"
  local left
  left=$(find "$1" -mindepth 1 -maxdepth 1 ! -name vexilo.ini ! -name vexilo.tape ! -name fill | wc -l)
  [ "$left" -eq 0 ] || fail "$3: files left beside the state file: $(ls -A "$1")"
  [ "$(x_after_start "$1")" = '"x":"42"' ] || fail "$3: the next start lost the old state"
  echo "ok: $3"
}

# --- a full disk: the file-size limit (SIGXFSZ ignored, so writes fail) -----
d="$work/fsize"
make_state "$d"
cp "$d/vexilo.ini" "$work/fsize.before"
status=0
( trap '' XFSZ; ulimit -f 0; changing_run "$drive" --profile-dir "$d" ) || status=$?
[ "$status" -eq 0 ] || fail "file-size limit: the calculator ended with status $status"
expect_old_state "$d" "$work/fsize.before" "full disk (file-size limit)"

# --- a full disk: a small tmpfs filled up ------------------------------------
d="$work/tmpfs"
mkdir -p "$d"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k,mode=0755 tmpfs "$d" 2>/dev/null; then
  mounted="$d"
  make_state "$d"
  cp "$d/vexilo.ini" "$work/tmpfs.before"
  dd if=/dev/zero of="$d/fill" bs=1k 2>/dev/null || true # until the disk is full
  status=0
  changing_run "$drive" --profile-dir "$d" || status=$?
  [ "$status" -eq 0 ] || fail "full tmpfs: the calculator ended with status $status"
  expect_old_state "$d" "$work/tmpfs.before" "full disk (tmpfs)"
  umount "$d"
  mounted=""
else
  echo "skipped: full tmpfs (mounting a tmpfs is not allowed here)"
fi

# --- a read-only configuration directory -------------------------------------
d="$work/readonly"
make_state "$d"
cp "$d/vexilo.ini" "$work/readonly.before"
chmod 0444 "$d/vexilo.ini"
chmod 0555 "$d"
if [ "$(id -u)" -ne 0 ]; then
  changing_run "$drive" --profile-dir "$d"
  expect_old_state "$d" "$work/readonly.before" "read-only configuration directory"
elif command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  # Root ignores the permission bits: the run is made as nobody, who owns the
  # directory (so only its mode keeps it from being written).
  chown -R nobody "$d"
  chmod 0711 "$work"
  changing_run setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
    "$drive" --profile-dir "$d"
  expect_old_state "$d" "$work/readonly.before" "read-only configuration directory (as nobody)"
else
  echo "skipped: read-only directory (running as root without setpriv and a user nobody)"
fi
chmod 0755 "$d"

# --- a configuration directory whose path runs through a regular file -------
plain="$work/plain"
printf 'not a directory\n' >"$plain"
status=0
changing_run "$drive" --profile-dir "$plain/vexilo" || status=$?
[ "$status" -eq 0 ] || fail "directory through a file: status $status"
[ "$(cat "$plain")" = "not a directory" ] || fail "directory through a file: the file changed"
echo "ok: configuration directory through a regular file"

# --- a directory in the state file's place -----------------------------------
d="$work/dirfile"
mkdir -p "$d/vexilo.ini"
printf 'kept\n' >"$d/vexilo.ini/inside"
[ "$(x_after_start "$d")" = '"x":"0"' ] || fail "directory state file: no defaults at start"
changing_run "$drive" --profile-dir "$d"
[ -d "$d/vexilo.ini" ] && [ "$(cat "$d/vexilo.ini/inside")" = "kept" ] ||
  fail "directory state file: the directory was touched"
[ "$(find "$d" -mindepth 1 | wc -l)" -eq 2 ] || fail "directory state file: files left: $(ls -A "$d")"
echo "ok: a directory in the state file's place"
