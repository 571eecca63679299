# The private X server of the benchmarks that start desktop programs
# (bench/startup.sh, bench/key_to_display.sh): source it, then
#
#   bench_start_x TMP
#
# starts Xvfb on a free display, exports DISPLAY, and gives the programs a
# home, configuration and runtime directory of their own below TMP (so that
# no saved state or desktop setting of the person's comes in). The server's
# process id is in bench_xvfb_pid, for the script's cleanup to end it.
bench_xvfb_pid=

bench_start_x() {
    local tmp=$1
    : >"$tmp/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$tmp/display" >/dev/null 2>&1 &
    bench_xvfb_pid=$!
    for _ in $(seq 100); do grep -q '[0-9]' "$tmp/display" && break; sleep 0.05; done
    export DISPLAY=":$(tr -dc 0-9 <"$tmp/display")"
    unset WAYLAND_DISPLAY
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
