#!/usr/bin/env bash
# A save killed at each of the moments where a kill once left a temporary
# file behind: during the sync of the new text, and at the link or rename
# that puts it in place (the preloaded libvexilo-save-faults.so sends
# SIGKILL at the first call of that function). The previous file stays
# whole, nothing but the spare name of that save may stand beside it, and
# the next save removes that and writes the new state. Each kill is tried
# with unnamed files (O_TMPFILE), on a file system without them, and (when
# root runs this) as a user without the privilege to link a file by its
# descriptor.
set -u
build=$1
drive=$build/bin/vexilo-drive
faults=$build/lib/libvexilo-save-faults.so
[ -f "$faults" ] || { echo "no $faults"; exit 1; }
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'rm -rf "$dir"' EXIT
# The runs use copies in the test's own directory, which every user can
# reach: the build tree may stand below a directory of root's alone.
mkdir "$dir/exe"
cp "$drive" "$faults" "$dir/exe/"
chmod 755 "$dir/exe" "$dir/exe/"*
drive=$dir/exe/$(basename "$drive")
faults=$dir/exe/$(basename "$faults")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
# The sanitizer build's runtime would insist on being preloaded first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
variants=("unnamed files" "no unnamed files")
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    variants+=("a user")
fi

n=0
for variant in "${variants[@]}"; do
    for call in fsync rename renameat linkat; do
        d="$dir/$((++n))"
        mkdir "$d"
        printf '[Display Buffer]\nDisplay= 7\n[Keystroke Buffer]\nLast Key=sum\n' >"$d/vexilo.ini"
        cp "$d/vexilo.ini" "$d.before"
        runner=env
        notmp=
        case "$variant" in
        "no unnamed files") notmp=1 ;;
        "a user")
            chown -R 65534:65534 "$d"
            runner=as_nobody
            ;;
        esac
        name="$variant, killed at $call"
        (printf 'type 5\nclick 70\n' |
            $runner env VEXILO_KILL_AT=$call ${notmp:+VEXILO_NO_TMPFILE=1} LD_PRELOAD="$faults" \
                "$drive" --profile-dir "$d" >/dev/null 2>&1) 2>/dev/null
        status=$?
        # A kill after the new file took its place finds it whole.
        cmp -s "$d/vexilo.ini" "$d.before" || grep -q '^ProgramFlags\[5\]=0$' "$d/vexilo.ini" ||
            fail "$name: the file is damaged"
        left=$(find "$d" -mindepth 1 ! -name vexilo.ini ! -name '.vexilo.ini.new-??????' -printf '%f ')
        what="nothing is left beside the file"
        [ -n "$(find "$d" -name '.vexilo.ini.new-??????')" ] &&
            what="only the save's spare name is left beside the file"
        [ -z "$left" ] && ok "$name (status $status): $what" ||
            fail "$name (status $status) left: $left"
        printf 'type 6\nclick 70\n' | $runner env ${notmp:+VEXILO_NO_TMPFILE=1} LD_PRELOAD="$faults" \
            "$drive" --profile-dir "$d" >/dev/null 2>&1
        left=$(find "$d" -mindepth 1 ! -name vexilo.ini -printf '%f ')
        [ -z "$left" ] && grep -q '^Display= [0-9]*6_$' "$d/vexilo.ini" &&
            ok "$name: the next save writes the state and leaves nothing else" ||
            fail "$name: the next save: $left; $(grep '^Display=' "$d/vexilo.ini")"
    done
done

[ "$failures" -eq 0 ]
