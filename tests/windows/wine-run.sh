#!/usr/bin/env bash
# The emulator of the Windows build's tests: runs a Windows program under the
# Wine of tests/windows/wine-session.sh, with its standard input, output and
# error passed through as they are.
#
# Under a heavy load Wine's loader was once seen to end at once, before the
# program ran, with nothing written: a run that ends with a failure within
# a fifth of a second and wrote nothing to standard output or error is made
# again (twice at most), and says so on standard error. A program that
# started reads its input; one that fails that fast without a word fails
# the same way again.
if [ -z "${VEXILO_WINE_SESSION:-}" ]; then
  echo "wine-run: run the Windows tests through tests/windows/wine-session.sh" >&2
  exit 2
fi
out=$(mktemp "$VEXILO_WINE_SESSION/run.XXXXXX")
err=$(mktemp "$VEXILO_WINE_SESSION/run.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  start=$(date +%s%N)
  wine "$@" > >(tee "$out") 2> >(tee "$err" >&2)
  status=$?
  wait
  elapsed=$((($(date +%s%N) - start) / 1000000))
  if [ "$status" -eq 0 ] || [ "$elapsed" -ge 200 ] || [ -s "$out" ] || [ -s "$err" ] ||
    [ "$attempt" -eq 3 ]; then
    exit "$status"
  fi
  echo "wine-run: $1 ended with $status after $elapsed ms without a word; it runs again" >&2
done
