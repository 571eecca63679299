# Shared steps of the Windows end-to-end scripts (tests/windows/e2e_*.sh),
# which run inside tests/windows/wine-session.sh. Source it.

# fail MESSAGE: the script fails with the message.
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# poll SECONDS COMMAND...: COMMAND every 20 ms until it succeeds; fails
# after SECONDS.
poll() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 50; ++i)); do
    "$@" && return 0
    sleep 0.02
  done
  return 1
}

# activate WINDOW: the window takes the keyboard (the window manager may
# hand it over late).
activate() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" 2>/dev/null
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# The Wine prefix's user folder (C:\users\NAME).
wine_user_folder() {
  find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n1
}
