#!/usr/bin/env bash
# The Debian package installs with apt and runs, in a private root made for
# the test: this machine's root file system seen through an overlay whose
# changes go to a directory of the test, in a mount namespace of its own.
# apt installs the package there (over an installed vexilo too, whatever
# its version), its vexilo-drive computes, and the machine is left as it
# was: its package database, and its vexilo if it has one, are checked
# after the run. Skipped (77) where it cannot be done: not root, no overlay
# file system, or the package needs packages the machine does not have (apt
# must fetch nothing).
# Usage: setup_package_apt.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || skip "not root: the package is not installed with apt"
for tool in apt-get dpkg-deb unshare chroot; do
  command -v "$tool" >/dev/null || skip "$tool is not there"
done

tmp=$(mktemp -d)
trap 'rm -rf --one-file-system "$tmp"' EXIT

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/vexilo_*.deb)
dpkg-deb -x "$deb" "$tmp/out/extract"

# Only a package whose dependencies are all installed is tried: apt must not
# need to fetch anything.
sim=$(apt-get install --simulate --reinstall --allow-downgrades --no-install-recommends "$deb" 2>&1) ||
  skip "apt cannot install the package here: $(tail -n 1 <<<"$sim")"
if grep '^Inst ' <<<"$sim" | grep -vq '^Inst vexilo '; then
  skip "the package needs more packages than are installed: $(grep '^Inst ' <<<"$sim" | tr '\n' ' ')"
fi

# What of the machine the install could change.
machine() {
  sha256sum /var/lib/dpkg/status
  dpkg-query -W -f='${Status} ${Version}\n' vexilo 2>&1 || true
  for f in /usr/bin/vexilo /usr/bin/vexilo-drive /usr/share/applications/com.quorvane.Vexilo.desktop; do
    if [ -e "$f" ]; then sha256sum "$f"; else echo "no $f"; fi
  done
}
machine >"$tmp/before"

unshare --mount --propagation private true 2>/dev/null ||
  skip "no private root: no mount namespace of its own can be made here"
mkdir "$tmp/upper" "$tmp/work" "$tmp/root"
cp "$deb" "$tmp/vexilo.deb"
status=0
unshare --mount --propagation private bash -s "$tmp" >"$tmp/private.log" 2>&1 <<'END' || status=$?
set -euo pipefail
tmp=$1
root=$tmp/root
mount -t overlay overlay -o "lowerdir=/,upperdir=$tmp/upper,workdir=$tmp/work" "$root" ||
  exit 77
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/run"
cp "$tmp/vexilo.deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LC_ALL=C "$@"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall --allow-downgrades \
  --no-install-recommends /tmp/vexilo.deb
in_root dpkg -L vexilo | grep -qx /usr/bin/vexilo-drive ||
  { echo "dpkg does not list /usr/bin/vexilo-drive"; exit 1; }
in_root cmp /usr/bin/vexilo-drive /dev/stdin <"$tmp/out/extract/usr/bin/vexilo-drive" ||
  { echo "/usr/bin/vexilo-drive is not the package's"; exit 1; }
printf 'type 7\nkey 13\ntype 6\nkey 106\nprint\n' |
  in_root /usr/bin/vexilo-drive --profile-dir /tmp/profile >"$tmp/drive.out"
END
[ "$status" -eq 77 ] && skip "no private root: an overlay of / cannot be mounted here"
[ "$status" -eq 0 ] || { cat "$tmp/private.log" >&2; fail "the install in the private root"; }
case "$(cat "$tmp/drive.out")" in
  *'"display":" 42"'*) echo "the vexilo-drive installed with apt computes 7 x 6 = 42" ;;
  *) fail "the installed vexilo-drive printed: $(cat "$tmp/drive.out")" ;;
esac

machine >"$tmp/after"
diff "$tmp/before" "$tmp/after" >&2 || fail "the install in the private root changed the machine"
echo "ok: the machine is as it was ($(sed -n 2p "$tmp/before"))"
