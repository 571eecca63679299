#!/usr/bin/env bash
# The Debian package: CPack builds it with the programs, the desktop entry,
# the icons, the metainfo, the help and manual pages.
# Usage: setup_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is not installed"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/vexilo_*.deb)
dpkg-deb --field "$deb" Package | grep -qx vexilo || fail "package name"
contents=$(dpkg-deb --contents "$deb")
want=(./usr/bin/vexilo-drive ./usr/share/applications/com.quorvane.Vexilo.desktop
      ./usr/share/metainfo/com.quorvane.Vexilo.metainfo.xml ./usr/share/man/man1/vexilo.1
      ./usr/share/man/man1/vexilo-drive.1)
if [ -x "$build/bin/vexilo" ]; then
  want+=(./usr/bin/vexilo ./usr/share/icons/hicolor/64x64/apps/vexilo.png)
fi
(cd "$build/share/vexilo/help" && find . -type f) | while read -r page; do
  grep -q " ./usr/share/vexilo/help/${page#./}\$" <<<"$contents" || fail "help page $page is not in the package"
done
for f in "${want[@]}"; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done
# The libraries the programs link are the package's dependencies.
dpkg-deb --field "$deb" Depends | grep -q 'libc6' || fail "no dependencies found by dpkg-shlibdeps"
if grep -q ' ./usr/bin/vexilo$' <<<"$contents"; then
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"
fi
echo "built $(basename "$deb")"

