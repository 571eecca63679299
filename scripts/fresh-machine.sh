#!/usr/bin/env bash
# A newcomer's first hour, on a machine made for it: a minimal Debian 12 root
# made with debootstrap from the package registry this machine uses, the
# project cloned into a person's home there, and the README's commands run
# as it shows them: first what a fresh machine needs (git, make, sudo), then
# `make test` and `make run` (on Qt's offscreen platform, stopped after a
# few seconds).
#
#   sudo scripts/fresh-machine.sh [--as user|root|both] [--keep] [SOURCE]
#
# SOURCE is the repository to clone (default: this one; its committed
# state is what is cloned). --as user runs the commands as an ordinary
# user "newcomer" with sudo rights (the packages installed through sudo),
# --as root as root, --as both (the default) each on a root of its own.
# The roots live under ${FRESH_MACHINE_DIR:-/var/tmp} and go at the end
# (with --keep they stay, for a look inside); the log of each run stays in
# a directory of its own there, named at the end. JOBS (default 3) is passed to
# make as the environment, so the commands stay as the README shows them.
# The last lines say how each run went and how long it took; the exit status
# is 0 when every run passed.
#
# It needs root (debootstrap, chroot and mounts in a private mount
# namespace), a few GB of disk and the network of the package registry. A
# whole run takes about an hour: it is not part of `make test`.
set -euo pipefail

as=both
keep=0
source_repo=
while [ $# -gt 0 ]; do
  case "$1" in
    --as) as=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) source_repo=$1; shift ;;
  esac
done
case "$as" in user | root | both) ;; *) echo "--as user, root or both" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "fresh-machine.sh: run it as root (sudo)" >&2; exit 2; }
for tool in debootstrap unshare chroot git; do
  command -v "$tool" >/dev/null || { echo "fresh-machine.sh: $tool is not installed" >&2; exit 2; }
done
source_repo=$(cd "${source_repo:-$(dirname "$0")/..}" && git rev-parse --show-toplevel)

suite=bookworm
mirror=${FRESH_MACHINE_MIRROR:-http://deb.debian.org/debian}
export JOBS=${JOBS:-3}
work=$(mktemp -d "${FRESH_MACHINE_DIR:-/var/tmp}/vexilo-fresh.XXXXXX")
logs=$(mktemp -d "${FRESH_MACHINE_DIR:-/var/tmp}/vexilo-fresh-logs.XXXXXX")
cleanup() {
  if [ "$keep" = 1 ]; then
    echo "the roots stay in $work"
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
log() { echo "== $(date +%T) $*"; }

# One bare copy of the committed state: the clone inside the root is made
# from it as from a remote.
git clone -q --bare "$source_repo" "$work/vexilo.git"

log "debootstrap --variant=minbase $suite from $mirror"
start=$SECONDS
debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
  { tail -n 20 "$logs/debootstrap.log" >&2; exit 1; }
# The same registry as this machine's (its sources and their settings), and
# its name server.
rm -f "$work/base/etc/apt/sources.list"
cp /etc/apt/sources.list.d/*.sources "$work/base/etc/apt/sources.list.d/" 2>/dev/null || true
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$work/base/etc/apt/"
for conf in /etc/apt/apt.conf.d/99*; do
  [ -f "$conf" ] && cp "$conf" "$work/base/etc/apt/apt.conf.d/"
done
cp -L /etc/resolv.conf "$work/base/etc/resolv.conf"
log "the minimal root is made ($((SECONDS - start)) s)"

# Runs a command as root inside the root, with the kernel's trees mounted
# in a mount namespace of its own (so they go when it ends).
in_root() {
  local root=$1
  shift
  unshare --mount --propagation private bash -c '
    root=$1; shift
    # The root a mount point, as on a machine of its own.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      TERM=dumb JOBS="$JOBS" "$@"' in_root "$root" "$@"
}

results=()
failed=0
run_as() {
  local who=$1 root="$work/$1" start=$SECONDS status=0 home
  log "$who: a copy of the minimal root"
  cp -a "$work/base" "$root"
  cp -a "$work/vexilo.git" "$root/srv/vexilo.git"
  # What the README says a fresh machine needs first: git, make, and sudo
  # rights for a person who is not root.
  # (The README's command as it stands; no one is asked anything here.)
  in_root "$root" env DEBIAN_FRONTEND=noninteractive bash -c \
    'apt-get update && apt-get install -y git make sudo' >"$logs/$who.log" 2>&1 || status=$?
  if [ "$who" = user ]; then
    home=/home/newcomer
    # A person with sudo rights, as the README's "usermod -aG sudo NAME"
    # makes one; the password is not asked for, since nobody is there to
    # type it.
    in_root "$root" bash -c 'useradd -m -s /bin/bash newcomer && usermod -aG sudo newcomer &&
      echo "newcomer ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/newcomer &&
      chmod 440 /etc/sudoers.d/newcomer && chown -R newcomer: /srv/vexilo.git' >>"$logs/$who.log" 2>&1 || status=$?
    shell=(/usr/sbin/runuser -u newcomer -- env HOME=$home USER=newcomer LOGNAME=newcomer)
  else
    home=/root
    shell=(env HOME=$home USER=root LOGNAME=root)
  fi
  # The README's commands, in the person's home, as shown.
  if [ "$status" -eq 0 ]; then
    log "$who: git clone, make test, make run (log: $logs/$who.log)"
    in_root "$root" "${shell[@]}" bash -c '
      set -e
      cd ~
      git clone -q /srv/vexilo.git vexilo
      cd vexilo
      echo "+ make test"
      make test
      echo "+ make run (offscreen, stopped after 10 s)"
      status=0
      QT_QPA_PLATFORM=offscreen timeout 10 make run || status=$?
      [ "$status" -eq 124 ] || { echo "make run ended with $status"; exit 1; }
    ' >>"$logs/$who.log" 2>&1 || status=$?
  fi
  local summary
  summary=$(grep -E '^[0-9]+% tests passed' "$logs/$who.log" | tail -n 1 || true)
  if [ "$status" -eq 0 ]; then
    results+=("$who: passed in $((SECONDS - start)) s; $summary")
  else
    failed=1
    tail -n 40 "$logs/$who.log"
    results+=("$who: FAILED ($status) after $((SECONDS - start)) s; $summary")
  fi
  [ "$keep" = 1 ] || rm -rf --one-file-system "$root"
}

case "$as" in
  user) run_as user ;;
  root) run_as root ;;
  both) run_as user; run_as root ;;
esac
echo "logs: $logs"
for r in "${results[@]}"; do echo "$r"; done
echo "total: $SECONDS s"
exit "$failed"
