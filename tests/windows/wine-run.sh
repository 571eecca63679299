#!/usr/bin/env bash
# The emulator of the Windows build's tests: runs a Windows program under the
# Wine of tests/windows/wine-session.sh, with its standard output and error
# passed through as they are.
if [ -z "${VEXILO_WINE_SESSION:-}" ]; then
  echo "wine-run: run the Windows tests through tests/windows/wine-session.sh" >&2
  exit 2
fi
exec wine "$@"
