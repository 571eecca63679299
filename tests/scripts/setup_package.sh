#!/usr/bin/env bash
# The Debian package: CPack builds it with the programs, the desktop entry,
# the icons, the metainfo, the manual pages, the copyright file and the
# change log; it recommends Qt's Wayland platform, and lintian finds no
# error or warning in it (nor the hardening missing).
# Usage: setup_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIPPED: dpkg-deb is not installed"
  exit 77
fi
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/vexilo_*.deb)
dpkg-deb --field "$deb" Package | grep -qx vexilo || fail "package name"
contents=$(dpkg-deb --contents "$deb")
want=(./usr/bin/vexilo-drive ./usr/share/applications/com.quorvane.Vexilo.desktop
      ./usr/share/metainfo/com.quorvane.Vexilo.metainfo.xml ./usr/share/man/man1/vexilo.1.gz
      ./usr/share/man/man1/vexilo-drive.1.gz ./usr/share/doc/vexilo/copyright
      ./usr/share/doc/vexilo/changelog.gz)
if [ -x "$build/bin/vexilo" ]; then
  want+=(./usr/bin/vexilo ./usr/share/icons/hicolor/256x256/apps/vexilo.png)
fi
# The help pages are in the program: not in the package again as files.
! grep -q ' ./usr/share/vexilo/help/' <<<"$contents" || fail "the help pages are in the package as files"
for f in "${want[@]}"; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done
# The libraries the programs link are the package's dependencies.
dpkg-deb --field "$deb" Depends | grep -q 'libc6' || fail "no dependencies found by dpkg-shlibdeps"
if grep -q ' ./usr/bin/vexilo$' <<<"$contents"; then
  dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"
fi
dpkg-deb --field "$deb" Recommends | grep -qw 'qt6-wayland' || fail "the package does not recommend qt6-wayland"
# The package's version and the change log's newest entry are the project's.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb --field "$deb" Version)"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vexilo/changelog.gz | gunzip |
  head -n 1 | grep -qF "vexilo ($version) " || fail "the change log's newest entry is not $version"

# lintian: no error, no warning; the tags of missing hardening are only
# informational in this lintian, so they are looked for by name (in the
# builds that are hardened: not the sanitizer build, whose checks stand in).
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 ||
  { cat "$tmp/lintian.log" >&2; fail "lintian"; }
if grep -qx 'VEXILO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" ||
  grep -qx 'VEXILO_HARDEN:BOOL=OFF' "$build/CMakeCache.txt"; then
  echo "not a hardened build: the hardening is not looked for"
elif grep -E '^[EWIP]: .*hardening-' "$tmp/lintian.log"; then
  fail "the programs lack hardening"
fi
grep -E '^[EWIPX]: ' "$tmp/lintian.log" || true
echo "built $(basename "$deb"), lintian has no error or warning"

