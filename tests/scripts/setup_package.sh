#!/usr/bin/env bash
# The Debian package: CPack builds it with the programs, the desktop entry,
# the icons, the metainfo, the help and manual pages; where the test runs as
# root and apt can install it, it is installed with apt and its vexilo-drive
# runs (and the package is removed again when it was not there before).
# Usage: setup_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is not installed"
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/vexilo_*.deb)
dpkg-deb --field "$deb" Package | grep -qx vexilo || fail "package name"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/vexilo-drive ./usr/share/applications/com.quorvane.Vexilo.desktop \
         ./usr/share/metainfo/com.quorvane.Vexilo.metainfo.xml ./usr/share/man/man1/vexilo.1; do
  grep -q " $f\$" <<<"$contents" || fail "$f is not in the package"
done
echo "built $(basename "$deb")"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: not root, the package is not installed with apt"
  exit 0
fi
if ! command -v apt-get >/dev/null; then
  echo "SKIP: apt-get is not there"
  exit 0
fi
# Only a package whose dependencies are all installed is tried: apt must not
# need to fetch anything.
if ! sim=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1); then
  echo "SKIP: apt cannot install the package here:"
  echo "$sim" | tail -n 3
  exit 0
fi
if grep '^Inst ' <<<"$sim" | grep -vq '^Inst vexilo '; then
  echo "SKIP: the package needs more packages than are installed:"
  grep '^Inst ' <<<"$sim"
  exit 0
fi

had=$(dpkg-query -W -f='${Status}' vexilo 2>/dev/null | grep -c 'install ok installed' || true)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt-get install"; }
cleanup() {
  if [ "$had" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 vexilo \
      >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

dpkg -L vexilo | grep -qx /usr/bin/vexilo-drive || fail "dpkg does not list /usr/bin/vexilo-drive"
out=$(printf 'type 7\nkey 13\ntype 6\nkey 106\nprint\n' | /usr/bin/vexilo-drive --profile-dir "$tmp/profile")
case "$out" in
  *'"display":" 42"'*) echo "the installed vexilo-drive computes 7 x 6 = 42" ;;
  *) fail "the installed vexilo-drive printed: $out" ;;
esac
