#!/usr/bin/env bash
# SIGTERM (logout, shutdown), SIGINT (Ctrl+C) and SIGHUP (the terminal or
# session goes away) close the main window the normal way, so WM_DESTROY
# saves the state: the desktop program on Qt's offscreen platform, and
# vexilo-drive waiting for its script.
set -u
build=$1
dir=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# Waits until process $1 catches SIGTERM (its handlers are installed).
wait_ready() {
    for _ in $(seq 1 200); do
        local mask
        mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
        [ -n "$mask" ] && (((16#$mask >> 14) & 1)) && return 0
        sleep 0.05
    done
    return 1
}

# Waits up to ten seconds for process $1 to end; its exit status in $status.
wait_end() {
    for _ in $(seq 1 200); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            status=$?
            return 0
        fi
        sleep 0.05
    done
    kill -KILL "$1"
    wait "$1" 2>/dev/null
    status=137
    return 1
}

# A state to start from, without the "Program Flags" section that every
# save writes.
seed() {
    mkdir -p "$1"
    printf '[Display Buffer]\nDisplay= 42\n[Stack Registers]\nStack[0]=42\n[Keystroke Buffer]\nLast Key=sum\n' \
        >"$1/vexilo.ini"
}

saved() { grep -q '^\[Program Flags\]$' "$1" && grep -q '^Display= 42$' "$1" && grep -q '^Last Key=sum$' "$1"; }

if [ -x "$build/bin/vexilo" ]; then
    for sig in TERM INT HUP; do
        home="$dir/qt-$sig"
        seed "$home/vexilo"
        QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$home" "$build/bin/vexilo" \
            >"$dir/qt-$sig.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        wait_ready "$pid" || { fail "vexilo: no handler for SIGTERM"; continue; }
        sleep 0.3 # the window is up and the loop waits
        kill -"$sig" "$pid"
        wait_end "$pid" || fail "vexilo did not end after SIG$sig"
        [ "$status" -eq 0 ] || fail "vexilo ended with $status after SIG$sig: $(cat "$dir/qt-$sig.log")"
        saved "$home/vexilo/vexilo.ini" && ok "vexilo saved its state on SIG$sig" ||
            fail "vexilo did not save on SIG$sig: $(cat "$home/vexilo/vexilo.ini")"
    done
else
    fail "no $build/bin/vexilo"
fi

# vexilo-drive waiting for the next line of its script: the signal ends the
# wait, and the main window closes as at the end of the script.
for sig in TERM INT HUP; do
    prof="$dir/drive-$sig"
    seed "$prof"
    mkfifo "$dir/in-$sig"
    "$build/bin/vexilo-drive" --profile-dir "$prof" <"$dir/in-$sig" >"$dir/drive-$sig.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    exec 3>"$dir/in-$sig"
    printf 'print\n' >&3
    wait_ready "$pid" || { fail "vexilo-drive: no handler for SIGTERM"; exec 3>&-; continue; }
    sleep 0.2
    kill -"$sig" "$pid"
    wait_end "$pid" || fail "vexilo-drive did not end after SIG$sig"
    exec 3>&-
    [ "$status" -eq 0 ] || fail "vexilo-drive ended with $status after SIG$sig"
    saved "$prof/vexilo.ini" && ok "vexilo-drive saved its state on SIG$sig" ||
        fail "vexilo-drive did not save on SIG$sig"
done

# A modal dialog open (About): it goes with the main window, which saves.
prof="$dir/modal"
mkdir -p "$prof"
mkfifo "$dir/in-modal"
"$build/bin/vexilo-drive" --profile-dir "$prof" <"$dir/in-modal" >"$dir/modal.log" 2>&1 &
pid=$!
pids+=("$pid")
exec 3>"$dir/in-modal"
printf 'type 5\nmenu 90\nprint\n' >&3
wait_ready "$pid"
for _ in $(seq 1 100); do grep -q '"dialog":2100' "$dir/modal.log" && break; sleep 0.05; done
kill -TERM "$pid"
wait_end "$pid" || fail "vexilo-drive did not end with a modal dialog open"
exec 3>&-
grep -q '"dialog":2100' "$dir/modal.log" && [ "$status" -eq 0 ] &&
    grep -q '^Display= 5_$' "$prof/vexilo.ini" &&
    ok "a modal dialog open: the window closed and saved" ||
    fail "a modal dialog open: exit $status, $(cat "$dir/modal.log")"

# A hard kill still loses the run: the file is the one from before.
prof="$dir/hard"
seed "$prof"
cp "$prof/vexilo.ini" "$dir/hard.before"
mkfifo "$dir/in-hard"
"$build/bin/vexilo-drive" --profile-dir "$prof" <"$dir/in-hard" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
exec 3>"$dir/in-hard"
wait_ready "$pid"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
exec 3>&-
cmp -s "$prof/vexilo.ini" "$dir/hard.before" && ok "SIGKILL: nothing saved, the old file intact" ||
    fail "SIGKILL changed the file"

[ "$failures" -eq 0 ]
