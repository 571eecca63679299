#!/usr/bin/env bash
# The installer ended by a signal at chosen moments of a reinstall (the
# preloaded libvexilo-setup-faults.so sends it at the N-th call of fsync,
# fdatasync, link or rename): SIGTERM, SIGINT and SIGHUP undo the run as a
# failure does, so the earlier installation is there whole and nothing
# hidden is left; after SIGKILL the next run of the installer finishes or
# undoes what the killed one left, from its journal, and removes its hidden
# files. Runs killed one after the other leave nothing once one run
# completes, and a first installation killed leaves no directory it made.
# Usage: setup_kill.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
drive=$build/bin/vexilo-setup-drive
faults=$build/lib/libvexilo-setup-faults.so
[ -x "$drive" ] && [ -f "$faults" ] || { echo "FAILED: no $drive or $faults" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
# The sanitizer build's runtime would insist on being preloaded first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Two small media: an earlier version and the one installed over it.
for v in old new; do
  m=$tmp/medium-$v
  mkdir -p "$m/bin" "$m/share/icons/hicolor/32x32/apps" "$m/share/vexilo/help/keys"
  for f in bin/vexilo bin/vexilo-drive share/icons/hicolor/32x32/apps/vexilo.png \
    share/vexilo/help/contents.html share/vexilo/help/keys/keypad.html share/vexilo/help/more.html; do
    echo "$v $f" >"$m/$f"
  done
  chmod +x "$m/bin/"*
done

t=$tmp/t
dest=$t/Programs/Vexilo
# install MEDIUM [ENV...]: a whole run of the installer into $dest; its
# status in $status, its standard error in $t.err. (The subshell keeps the
# shell's word on a killed run off the output.)
ok_at_end='click 403'
install() {
  local medium=$1
  shift
  status=0
  (printf 'click 403\ntype 427 %s\nclick 403\n%s\n' "$dest" "$ok_at_end" |
    env HOME="$t/home" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state" "$@" \
      "$drive" --medium "$tmp/medium-$medium" >/dev/null 2>"$t.err") 2>/dev/null || status=$?
}
# recover: a run that leaves at once (Cancel Setup, Exit, OK), which first
# finishes or undoes what a killed run left.
recover() {
  status=0
  printf 'click 424\nclick 424\nclick 403\n' |
    env HOME="$t/home" XDG_DATA_HOME="$t/data" XDG_STATE_HOME="$t/state" \
      "$drive" --medium "$tmp/medium-new" >/dev/null 2>"$t.err" || status=$?
}
# What the installation is: every name under the destination and the
# applications directory, with its kind and content.
snapshot() {
  (cd "$t" && find Programs data -printf '%p %y %m\n' 2>/dev/null | LC_ALL=C sort &&
    find Programs data -type f -exec sha256sum {} + 2>/dev/null | LC_ALL=C sort -k2) || true
}
hidden() { (cd "$t" && find Programs data state -name '.*' 2>/dev/null) || true; }
journals() { (cd "$t" && find state -type f 2>/dev/null) || true; }
fresh() { rm -rf "$t" "$t.err" && mkdir -p "$t/home"; }

# The two installations as they are when whole.
fresh
install old
[ "$status" -eq 0 ] || { cat "$t.err" >&2; echo "FAILED: the earlier installation" >&2; exit 1; }
snapshot >"$tmp/old.snap"
install new
[ "$status" -eq 0 ] || { cat "$t.err" >&2; echo "FAILED: the reinstall" >&2; exit 1; }
snapshot >"$tmp/new.snap"
cmp -s "$tmp/old.snap" "$tmp/new.snap" && { echo "FAILED: the media do not differ" >&2; exit 1; }
grep -q 'new bin/vexilo$' "$dest/vexilo" || { echo "FAILED: the reinstall did not replace" >&2; exit 1; }
[ -z "$(hidden)$(journals)" ] || { echo "FAILED: a whole run left $(hidden) $(journals)" >&2; exit 1; }

# is OLD|NEW|"OLD or NEW": the installation is whole, as one of them.
is() {
  local now
  now=$(snapshot)
  case "$1" in
    old) [ "$now" = "$(cat "$tmp/old.snap")" ] ;;
    new) [ "$now" = "$(cat "$tmp/new.snap")" ] ;;
    *) [ "$now" = "$(cat "$tmp/old.snap")" ] || [ "$now" = "$(cat "$tmp/new.snap")" ] ;;
  esac
}

# Signals the installer handles: the run itself undoes the reinstall. The
# last rename is no moment to stop: the installation is then whole.
while read -r sig call n expect; do
  fresh
  install old
  # No OK at the end: a run that ends on the signal shows no more dialogs.
  ok_at_end=
  install new VEXILO_SETUP_KILL="$call:$n:$sig" LD_PRELOAD="$faults"
  ok_at_end='click 403'
  name="SIG$sig at $call $n"
  if [ "$expect" = old ]; then
    [ "$status" -eq 3 ] && grep -q "interrupted" "$t.err" ||
      fail "$name: status $status, $(cat "$t.err")"
  fi
  if is "$expect" && [ -z "$(hidden)$(journals)" ]; then
    ok "$name: the installation is the $expect one, nothing is left beside it"
  else
    fail "$name: left $(hidden) $(journals); $(diff <(snapshot) "$tmp/$expect.snap" | head -n 5)"
  fi
done <<'END'
TERM fsync 2 old
TERM fdatasync 3 old
TERM link 2 old
TERM rename 3 old
TERM fdatasync 10 old
INT fsync 5 old
INT rename 6 old
HUP rename 1 old
HUP fdatasync 4 old
TERM rename 7 new
END

# SIGKILL: the killed run leaves what it left; the next run finishes or
# undoes it and says so. (The record "placed" written, though not yet
# synced, when the kill comes: the run is finished.)
while read -r call n expect; do
  fresh
  install old
  install new VEXILO_SETUP_KILL="$call:$n:KILL" LD_PRELOAD="$faults"
  name="SIGKILL at $call $n"
  [ "$status" -eq 137 ] || fail "$name: the run was not killed (status $status)"
  recover
  if [ "$status" -eq 2 ] && grep -q "cut off" "$t.err" && is "$expect" &&
    [ -z "$(hidden)$(journals)" ]; then
    ok "$name: the next run made it the $expect installation and left nothing beside it"
  else
    fail "$name: status $status, $(cat "$t.err"); left $(hidden) $(journals); $(diff <(snapshot) "$tmp/old.snap" | head -n 5)"
  fi
done <<'END'
fdatasync 1 old
fdatasync 3 old
fsync 1 old
fsync 4 old
fsync 7 old
fdatasync 10 old
link 1 old
link 5 old
rename 1 old
rename 4 old
rename 7 old
fdatasync 11 new
END

# Four runs killed one after the other, then a whole one: nothing of the
# killed runs is left.
fresh
install old
for call in rename:3 fsync:2 link:4 rename:6; do
  install new VEXILO_SETUP_KILL="$call:KILL" LD_PRELOAD="$faults"
done
install new
if [ "$status" -eq 0 ] && is new && [ -z "$(hidden)$(journals)" ]; then
  ok "four killed runs, then a whole one: the new installation and nothing beside it"
else
  fail "four killed runs, then a whole one: status $status; left $(hidden) $(journals)"
fi

# A first installation killed: the directories it made go too.
fresh
install new VEXILO_SETUP_KILL="rename:2:KILL" LD_PRELOAD="$faults"
recover
if [ ! -e "$t/Programs" ] && [ ! -e "$t/data/applications/com.quorvane.Vexilo.desktop" ] &&
  [ -z "$(journals)" ]; then
  ok "a first installation killed: no directory or file of it is left"
else
  fail "a first installation killed left: $(cd "$t" && find Programs data state 2>/dev/null)"
fi

[ "$failures" -eq 0 ]
