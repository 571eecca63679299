#!/usr/bin/env bash
# Another program copies a text of 300 MB while the calculator runs with
# 1.5 GB of address space (ulimit -v): the copy costs it nothing, a paste
# of it is refused (it is longer than 50 characters, and no more of it than
# that is read), and the calculator goes on and saves its state at the end.
source "$(dirname "$0")/e2e/lib.sh"

# The sanitizers' runtime reserves more address space than any such limit.
if grep -qx 'VEXILO_SANITIZE:BOOL=ON' "$E2E_BUILD/CMakeCache.txt" 2>/dev/null; then
    e2e_skip "the sanitizer build runs with no address-space limit"
fi

LIMIT_KB=$((1536 * 1024))
SIZE=$((300 * 1000 * 1000))

e2e_start_x
e2e_start_wm
# The calculator under the limit: a wrapper that sets it and becomes the
# program (the same process).
cat >"$E2E_TMP/limited-vexilo" <<EOF
#!/usr/bin/env bash
ulimit -v $LIMIT_KB
exec "$E2E_VEXILO" "\$@"
EOF
chmod +x "$E2E_TMP/limited-vexilo"
E2E_VEXILO=$E2E_TMP/limited-vexilo
e2e_start_vexilo
limit=$(awk '/Max address space/ { print $5 }' "/proc/$E2E_VEXILO_PID/limits")
[ "$limit" = $((LIMIT_KB * 1024)) ] || e2e_fail "the limit is '$limit', not $((LIMIT_KB * 1024))"

e2e_keys 7 Return
# xclip reads the whole text before it takes the clipboard. (An owner
# whose transfer to a reader that went away is cut off answers nobody any
# more: hence the timeout.)
owner_has_it() {
    timeout 2 xclip -o -selection clipboard -target TARGETS 2>/dev/null | grep -q UTF8_STRING
}
head -c "$SIZE" /dev/zero | tr '\0' 7 | xclip -selection clipboard -i
e2e_poll 60 owner_has_it || e2e_fail "xclip did not take the clipboard"
echo "ok: another program copied $SIZE bytes"
sleep 0.5
kill -0 "$E2E_VEXILO_PID" 2>/dev/null || e2e_fail "the copy ended the calculator"

# Paste (Ctrl+V) is refused: " 0" on the display line, and 3 then replaces
# the copy that ENTER made: 7 + 3.
e2e_keys ctrl+v
sleep 0.5
kill -0 "$E2E_VEXILO_PID" 2>/dev/null || e2e_fail "the paste ended the calculator"
rss=$(awk '/VmHWM/ { print $2 }' "/proc/$E2E_VEXILO_PID/status")
[ "$rss" -lt 200000 ] || e2e_fail "the calculator used $rss kB of memory at its peak"
echo "ok: the paste was refused, the calculator's peak memory $rss kB"
e2e_keys 3 KP_Add
e2e_expect_x 10

# The state is saved at the end, as always.
e2e_stop_vexilo
e2e_expect_ini "Stack Registers" "Stack[0]" 10
