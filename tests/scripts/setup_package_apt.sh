#!/usr/bin/env bash
# The Debian package installs with apt and runs: where the test runs as root
# and apt can install the package without fetching anything, it is installed,
# its vexilo-drive computes, and it is removed again when it was not there
# before. Skipped (77) otherwise.
# Usage: setup_package_apt.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "not root: the package is not installed with apt"
command -v apt-get >/dev/null || skip "apt-get is not there"
command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"

tmp=$(mktemp -d)
had=1
cleanup() {
  if [ "$had" = 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 vexilo \
      >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/vexilo_*.deb)

# Only a package whose dependencies are all installed is tried: apt must not
# need to fetch anything.
sim=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1) ||
  skip "apt cannot install the package here: $(tail -n 1 <<<"$sim")"
if grep '^Inst ' <<<"$sim" | grep -vq '^Inst vexilo '; then
  skip "the package needs more packages than are installed: $(grep '^Inst ' <<<"$sim" | tr '\n' ' ')"
fi

had=$(dpkg-query -W -f='${Status}' vexilo 2>/dev/null | grep -c 'install ok installed' || true)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt-get install"; }

dpkg -L vexilo | grep -qx /usr/bin/vexilo-drive || fail "dpkg does not list /usr/bin/vexilo-drive"
out=$(printf 'type 7\nkey 13\ntype 6\nkey 106\nprint\n' | /usr/bin/vexilo-drive --profile-dir "$tmp/profile")
case "$out" in
  *'"display":" 42"'*) echo "the vexilo-drive installed with apt computes 7 x 6 = 42" ;;
  *) fail "the installed vexilo-drive printed: $out" ;;
esac
