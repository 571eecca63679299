#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vexilo need.
# Runs apt-get update and apt-get install only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  libgtest-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-private-dev libgl-dev
  xvfb xauth xdotool xclip x11-utils libxcb1-dev pkgconf
  # The X server's detectable auto-repeat, which the Qt screen turns on so
  # that a held key's repeats need no waiting to be told apart.
  libxcb-xkb-dev
  x11-xkb-utils imagemagick
  # A window manager for the end-to-end tests that drive the program as a
  # person does on a desktop.
  openbox
  # The package's checks: its desktop entry, metainfo, manual pages, and
  # lintian on the .deb.
  desktop-file-utils appstream groff-base lintian
  # The calculator on a Wayland compositor without X: Qt's Wayland platform
  # and a headless compositor to start it on.
  qt6-wayland weston
  # A session bus for the tests of the desktop's colour scheme, where a
  # stand-in for the settings portal answers on a bus of their own.
  dbus-daemon
  # The setup scripts also run under valgrind; the installer's desktop entry
  # is launched through GLib's loader (gio, in libglib2.0-bin).
  valgrind libglib2.0-bin
  # The screen-reader test reads the program's accessibility tree through
  # AT-SPI, on a session bus (dbus-daemon, above) and accessibility bus of
  # its own.
  at-spi2-core python3-dbus
  # The Windows programs: cross-built with mingw-w64 (its -posix compilers,
  # whose threads have std::mutex), GoogleTest from its sources, and tested
  # under Wine on Xvfb.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest
  wine wine64
  # The layout check of the C++ sources (scripts/check-format.sh), with the
  # clang-format of the repository's .clang-format.
  clang-format-14
)

# Extra groups: `install-deps.sh fuzz` also brings clang and libFuzzer.
for group in "$@"; do
  case "$group" in
    fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    # `install-deps.sh bench` brings the calculators that bench/startup.sh
    # and bench/key_to_display.sh start beside ours, dc, bc and python3, whose
    # counting loops bench/drive_loop.sh times beside the driver's, the X
    # libraries of the program that sends key events and watches a window's
    # damage; and mpmath, the Windows cross compiler and Wine, with which
    # tools/mathcheck/mathcheck.py measures the math routines on both systems.
    bench) packages+=(x11-apps galculator free42-nologo dc bc python3 libxtst-dev libxdamage-dev
                      python3-mpmath g++-mingw-w64-x86-64-posix wine wine64) ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
