#!/usr/bin/env bash
# cmake --install lays out the standard tree: the programs, the desktop
# entry, the icon theme, the AppStream metainfo, the help pages and the
# manual pages; the entry and the metainfo validate where the tools are.
# Usage: setup_cmake_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
want=(
  bin/vexilo-drive
  share/applications/com.quorvane.Vexilo.desktop
  share/metainfo/com.quorvane.Vexilo.metainfo.xml
  share/man/man1/vexilo.1
  share/man/man1/vexilo-drive.1
)
if [ -x "$build/bin/vexilo" ]; then
  want+=(bin/vexilo)
  for size in 16 32 64 128; do
    want+=("share/icons/hicolor/${size}x${size}/apps/vexilo.png")
  done
fi
for f in "${want[@]}"; do
  [ -f "$tmp/usr/$f" ] || fail "$f is not installed"
done
[ -x "$tmp/usr/bin/vexilo-drive" ] || fail "vexilo-drive is not a program"
# The installer and its library are not part of the installed calculator.
[ ! -e "$tmp/usr/bin/vexilo-setup" ] || fail "vexilo-setup is installed"
[ ! -e "$tmp/usr/lib/libinstdlgs.so" ] || fail "libinstdlgs.so is installed"
(cd "$build/share/vexilo/help" && find . -type f) | while read -r page; do
  [ -f "$tmp/usr/share/vexilo/help/$page" ] || fail "help page $page"
done
if [ -x "$build/bin/vexilo" ]; then
  file "$tmp/usr/share/icons/hicolor/64x64/apps/vexilo.png" 2>/dev/null | grep -q '64 x 64' ||
    { command -v file >/dev/null && fail "the 64x64 icon is not 64 x 64"; }
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/usr/share/applications/com.quorvane.Vexilo.desktop"
else
  echo "desktop-file-validate is not installed: the entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$tmp/usr/share/metainfo/com.quorvane.Vexilo.metainfo.xml"
else
  echo "appstreamcli is not installed: the metainfo is not validated"
fi
if command -v groff >/dev/null; then
  for page in vexilo vexilo-drive; do
    warnings=$(groff -man -ww -z "$tmp/usr/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || { echo "$warnings" >&2; fail "$page.1 has warnings"; }
  done
fi

# The installed driver runs.
echo print | "$tmp/usr/bin/vexilo-drive" --profile-dir "$tmp/profile" | grep -q '"display":' ||
  fail "the installed vexilo-drive does not print"
echo "installed tree in order"
