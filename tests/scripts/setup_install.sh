#!/usr/bin/env bash
# A run of the installer into a temporary directory installs a calculator
# that starts: the files, the desktop entry, and the installed programs run.
# Usage: setup_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
if [ ! -x "$build/bin/vexilo" ]; then
  echo "SKIPPED: no desktop program in $build (built without Qt)"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
dest="$tmp/Program Files/Vexilo (x86) \$HOME"

HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$build/bin/vexilo-setup-drive" <<END
click 403
type 427 $dest
click 403
click 403
END

fail() { echo "FAIL: $*" >&2; exit 1; }
for p in vexilo vexilo-drive; do
  [ -x "$dest/$p" ] || fail "$p is not installed as a program"
  cmp -s "$build/bin/$p" "$dest/$p" || fail "$p differs from the build's"
done
[ -f "$dest/vexilo.png" ] || fail "no icon"
# Every help page of the build is there.
(cd "$build/share/vexilo/help" && find . -type f) | while read -r page; do
  cmp -s "$build/share/vexilo/help/$page" "$dest/help/$page" || fail "help page $page"
done

entry="$tmp/data/applications/com.quorvane.Vexilo.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qxF "Icon=$dest/vexilo.png" "$entry" || fail "Icon of the entry"
# The Exec key quotes the path and escapes its dollar sign (once for the
# quoting, and that backslash once more as in every string value).
grep -qxF "Exec=\"$tmp/Program Files/Vexilo (x86) "'\\$HOME'"/vexilo\"" "$entry" ||
  { cat "$entry" >&2; fail "Exec of the entry"; }
# The window class the desktop matches the calculator's window with, as in
# the package's entry.
wmclass=$(grep '^StartupWMClass=.' "$build/packaging/com.quorvane.Vexilo.desktop") ||
  fail "the package's entry has no StartupWMClass"
grep -qxF "$wmclass" "$entry" || { cat "$entry" >&2; fail "StartupWMClass of the entry"; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry"
else
  echo "desktop-file-validate is not installed: the entry is not validated"
fi

# The installed calculator starts: the driver computes, the desktop program
# opens its window (offscreen) and keeps running until it is stopped.
out=$(printf 'type 2\nkey 13\ntype 3\nkey 107\nprint\n' |
  "$dest/vexilo-drive" --profile-dir "$tmp/profile")
case "$out" in
  *'"display":" 5"'*) ;;
  *) fail "the installed vexilo-drive printed: $out" ;;
esac
status=0
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/profile2" QT_QPA_PLATFORM=offscreen \
  timeout -s TERM 3 "$dest/vexilo" </dev/null >/dev/null 2>"$tmp/err" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
  cat "$tmp/err" >&2
  fail "the installed vexilo ended with $status"
fi
echo "installed into $dest"
