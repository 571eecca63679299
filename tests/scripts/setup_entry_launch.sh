#!/usr/bin/env bash
# The desktop entry that the installer writes starts the installed program
# through GLib's loader (gio launch), for destinations with blanks, quotes,
# backslashes, shell characters and letters beyond ASCII in their names; a
# destination that no entry can name (a '%', which GLib's loader refuses
# although the validator passes it) gets "The path entered is not valid."
# and no entry. The medium is a stand-in whose program writes down how it was
# started.
# Usage: setup_entry_launch.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v gio >/dev/null || fail "gio is not installed (scripts/install-deps.sh installs it)"

# A short temporary directory: the path box takes 66 characters.
tmp=$(mktemp -d /tmp/vxe.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/m/bin" "$tmp/m/share/vexilo"
cat >"$tmp/m/bin/vexilo" <<'END'
#!/bin/sh
printf '%s\n' "$0" "$#" >"$VEXILO_MARK"
END
cp "$tmp/m/bin/vexilo" "$tmp/m/bin/vexilo-drive"
chmod 755 "$tmp/m/bin/vexilo" "$tmp/m/bin/vexilo-drive"
echo icon >"$tmp/m/share/vexilo/vexilo.ico"

entry="$tmp/data/applications/com.quorvane.Vexilo.desktop"

# Runs the installer into "$tmp/d/NAME" and prints the dialog it ends on.
install_into() {
  rm -rf "$tmp/d" "$tmp/data"
  HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" "$build/bin/vexilo-setup-drive" \
    --medium "$tmp/m" <<END | sed -n 's/.*"dialog":\([0-9]*\).*/\1/p'
click 403
type 427 $tmp/d/$1
click 403
print
click 403
close
END
}

names=(
  'Vexilo Calc'
  'a$HOME b'
  'q"uo`te'
  'back\slash'
  "it's"
  'a;b&c|d'
  '*?#()<>~='
  '[x] {y} -z'
  'café'
)
for name in "${names[@]}"; do
  dialog=$(install_into "$name") || true
  [ "$dialog" = 700 ] || fail "$name: the installation ended on dialog '$dialog'"
  [ -f "$entry" ] || fail "$name: no desktop entry"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$name: the validator refuses the entry"
  fi
  rm -f "$tmp/mark"
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" VEXILO_MARK="$tmp/mark" gio launch "$entry" ||
    { cat "$entry" >&2; fail "$name: GLib does not launch the entry"; }
  for _ in $(seq 250); do
    [ -s "$tmp/mark" ] && break
    sleep 0.02
  done
  [ -s "$tmp/mark" ] || fail "$name: the program did not start"
  # The installed program itself, with no arguments.
  printf '%s\n0\n' "$tmp/d/$name/vexilo" | cmp -s - "$tmp/mark" ||
    { cat "$entry" "$tmp/mark" >&2; fail "$name: started as above"; }
  echo "ok: $name"
done

for name in 'Vexilo 100%' '%u' 'a%%b'; do
  dialog=$(install_into "$name") || true
  [ "$dialog" = 6400 ] || fail "$name: dialog '$dialog', not the invalid path message"
  [ ! -e "$entry" ] || fail "$name: an entry was written"
  [ ! -e "$tmp/d" ] || fail "$name: something was installed"
  echo "ok: $name refused"
done
