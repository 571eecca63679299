#!/usr/bin/env bash
# The programs' command line, with no display anywhere: --help and --version
# answer on standard output with status 0, an argument they do not take is
# one line on standard error with status 2, and the desktop program that
# cannot open a window (no display, a Qt platform that does not exist) says
# so in one line with status 1 instead of Qt's abort.
# Usage: command_line.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

# Nothing to open a window on: no X display, no Wayland compositor (an empty
# runtime directory, so not even its default socket).
mkdir -m 700 "$tmp/runtime"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" "$@" \
        >"$tmp/out" 2>"$tmp/err" </dev/null && status=0 || status=$?
}
# expect STATUS STDOUT-LINES STDERR-LINES COMMAND...: the exit status and how
# many lines each stream got.
expect() {
    local want=$1 outlines=$2 errlines=$3
    shift 3
    run "$@"
    [ "$status" -eq "$want" ] || { cat "$tmp/err" >&2; fail "$* ended with $status, not $want"; }
    if [ "$outlines" = some ]; then
        [ -s "$tmp/out" ] || fail "$* wrote nothing on standard output"
    else
        [ "$(wc -l <"$tmp/out")" -eq "$outlines" ] || fail "$* wrote on standard output: $(cat "$tmp/out")"
    fi
    [ "$(wc -l <"$tmp/err")" -eq "$errlines" ] || fail "$* wrote on standard error: $(cat "$tmp/err")"
}

programs=("$build/bin/vexilo-drive")
[ -x "$build/bin/vexilo" ] && programs+=("$build/bin/vexilo")
# The installer answers too, and shows no dialog for it (there is no
# display here to show one on).
[ -x "$build/bin/vexilo-setup" ] && programs+=("$build/bin/vexilo-setup")
for program in "${programs[@]}"; do
    name=$(basename "$program")
    expect 0 some 0 "$program" --help
    grep -q "^Usage: $name" "$tmp/out" || fail "$name --help has no usage line: $(head -n 1 "$tmp/out")"
    for option in --help --version; do
        grep -q "^  $option " "$tmp/out" || fail "$name --help does not list $option"
    done
    expect 0 1 0 "$program" --version
    [ "$(cat "$tmp/out")" = "$name (Vexilo) $version" ] || fail "$name --version: $(cat "$tmp/out")"
    # Refused, each in one line naming what was wrong.
    while IFS='|' read -r args named; do
        # shellcheck disable=SC2086
        expect 2 0 1 "$program" $args
        grep -qF "$name: " "$tmp/err" && grep -qF -- "$named" "$tmp/err" ||
            fail "$name $args: $(cat "$tmp/err")"
    done <<'END'
--no-such-option|'--no-such-option'
-x|unknown option '-x'
file.txt|'file.txt'
--version=2|'--version'
END
    echo "ok: $name answers --help, --version and refuses what it does not take"
done

# vexilo-drive's help and manual page list its options.
expect 0 some 0 "$build/bin/vexilo-drive" --help
cp "$tmp/out" "$tmp/drive-help"
man_text() { groff -man -Tascii -P-cbu "$1" 2>/dev/null; }
for option in --screen --profile-dir --real-profile --help --version; do
    grep -q -- "^  $option" "$tmp/drive-help" || fail "vexilo-drive --help does not list $option"
    man_text "$build/man/vexilo-drive.1" >"$tmp/man"
    grep -q -- "^ *$option" "$tmp/man" || fail "the manual page vexilo-drive(1) does not list $option"
done
expect 2 0 1 "$build/bin/vexilo-drive" --profile-dir
grep -qF "'--profile-dir' needs a value" "$tmp/err" || fail "--profile-dir alone: $(cat "$tmp/err")"

# Without --profile-dir the driver keeps its state in a scratch directory it
# removes: the desktop program's state file is not touched, and nothing is
# left in TMPDIR. --real-profile asks for the desktop program's file.
grep -q -- "^  --real-profile" "$tmp/drive-help" || fail "vexilo-drive --help does not list --real-profile"
grep -q "temporary directory" "$tmp/drive-help" || fail "vexilo-drive --help does not say where the state goes"
mkdir -p "$tmp/person-config/vexilo" "$tmp/scratch"
echo '[Stack]' >"$tmp/person-config/vexilo/vexilo.ini"
cp "$tmp/person-config/vexilo/vexilo.ini" "$tmp/person.ini"
for screen in memory qt; do
    [ "$screen" = qt ] && [ ! -x "$build/bin/vexilo-drive-qt" ] && continue
    printf 'type 5\nkey 13\nprint\n' | env TMPDIR="$tmp/scratch" QT_QPA_PLATFORM=offscreen \
        XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/person-config" \
        "$build/bin/vexilo-drive" --screen "$screen" >"$tmp/out" 2>"$tmp/err" ||
        fail "vexilo-drive --screen $screen without --profile-dir: $(cat "$tmp/err")"
    grep -q '"display":" 5"' "$tmp/out" || fail "vexilo-drive --screen $screen printed $(cat "$tmp/out")"
    cmp -s "$tmp/person.ini" "$tmp/person-config/vexilo/vexilo.ini" ||
        fail "vexilo-drive --screen $screen without --profile-dir wrote the person's state file"
    [ -z "$(ls -A "$tmp/scratch")" ] || fail "vexilo-drive --screen $screen left $(ls -A "$tmp/scratch")"
done
printf 'type 6\nkey 13\n' | env XDG_CONFIG_HOME="$tmp/person-config" "$build/bin/vexilo-drive" --real-profile >/dev/null ||
    fail "vexilo-drive --real-profile"
grep -q '^Display= 6$' "$tmp/person-config/vexilo/vexilo.ini" ||
    fail "vexilo-drive --real-profile did not save in \$XDG_CONFIG_HOME/vexilo: $(cat "$tmp/person-config/vexilo/vexilo.ini")"
expect 2 0 1 "$build/bin/vexilo-drive" --real-profile --profile-dir "$tmp/x"
echo "ok: vexilo-drive keeps its state in a directory of its own unless told otherwise"

if [ -x "$build/bin/vexilo" ]; then
    man_text "$build/man/vexilo.1" >"$tmp/man"
    for option in --help --version; do
        grep -q -- "^ *$option" "$tmp/man" || fail "the manual page vexilo(1) does not list $option"
    done
    # ... and tells of the chords, undo and redo, and the View menu.
    for chord in Ctrl+C Ctrl+V Ctrl+Z Ctrl+Y "View menu"; do
        grep -q -- "$chord" "$tmp/man" || fail "the manual page vexilo(1) does not tell of $chord"
    done
    # No display: one line, status 1 (Qt's abort would be status 134).
    expect 1 0 1 "$build/bin/vexilo"
    grep -q '^vexilo: cannot open a window: no display' "$tmp/err" || fail "no display: $(cat "$tmp/err")"
    expect 1 0 1 env QT_QPA_PLATFORM=nonexistent "$build/bin/vexilo"
    grep -q '^vexilo: cannot open a window: the Qt platform "nonexistent"' "$tmp/err" ||
        fail "QT_QPA_PLATFORM=nonexistent: $(cat "$tmp/err")"
    [ ! -e "$tmp/config/vexilo" ] || fail "a run without a window wrote a state file"
    echo "ok: without a display the calculator says so in one line and ends with status 1"
fi
