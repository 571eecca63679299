#!/usr/bin/env bash
# cmake --install lays out the standard tree: the programs, the desktop
# entry, the icon theme with a sharp image at every size, the AppStream
# metainfo, the compressed manual pages, the copyright file and the change
# log, and no help pages (the program has them built in); the entry and the
# metainfo validate.
# Usage: setup_cmake_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
want=(
  bin/vexilo-drive
  share/applications/com.quorvane.Vexilo.desktop
  share/metainfo/com.quorvane.Vexilo.metainfo.xml
  share/man/man1/vexilo.1.gz
  share/man/man1/vexilo-drive.1.gz
  share/doc/vexilo/copyright
  share/doc/vexilo/changelog.gz
)
icon_sizes=(16 32 48 64 96 128 256)
if [ -x "$build/bin/vexilo" ]; then
  want+=(bin/vexilo libexec/vexilo/vexilo-drive-qt)
  for size in "${icon_sizes[@]}"; do
    want+=("share/icons/hicolor/${size}x${size}/apps/vexilo.png")
  done
fi
for f in "${want[@]}"; do
  [ -f "$tmp/usr/$f" ] || fail "$f is not installed"
done
[ -x "$tmp/usr/bin/vexilo-drive" ] || fail "vexilo-drive is not a program"
# The installed vexilo-drive finds its Qt screen, vexilo-drive-qt, in the
# installed tree.
if [ -x "$build/bin/vexilo" ]; then
  mkdir -p "$tmp/profile" "$tmp/runtime" && chmod 700 "$tmp/runtime"
  echo print | env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    XDG_RUNTIME_DIR="$tmp/runtime" "$tmp/usr/bin/vexilo-drive" --screen qt \
    --profile-dir "$tmp/profile" 2>"$tmp/drive-err" | grep -q '"display":" 0"' ||
    fail "the installed vexilo-drive --screen qt does not run: $(cat "$tmp/drive-err")"
fi
# The installer and its library are not part of the installed calculator.
[ ! -e "$tmp/usr/bin/vexilo-setup" ] || fail "vexilo-setup is installed"
[ ! -e "$tmp/usr/lib/libinstdlgs.so" ] || fail "libinstdlgs.so is installed"
[ ! -e "$tmp/usr/share/vexilo/help" ] || fail "the help pages are installed as files"
for page in vexilo vexilo-drive; do
  gzip -t "$tmp/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
done
grep -q '^License: Expat$' "$tmp/usr/share/doc/vexilo/copyright" || fail "the copyright file names no licence"

# Each icon size is the icon file's own image of that size, or one of them
# magnified by whole pixels: exactly its colours, nothing blurred. The
# reference is ImageMagick's reading of the icon file, point-sampled up.
if [ -x "$build/bin/vexilo" ]; then
  command -v convert >/dev/null && command -v compare >/dev/null ||
    fail "ImageMagick is not installed (scripts/install-deps.sh installs it)"
  ico=$(dirname "$0")/../../resources/vexilo.ico
  identify -format '%p %w %h\n' "$ico" >"$tmp/ico-images"
  for size in "${icon_sizes[@]}"; do
    png=$tmp/usr/share/icons/hicolor/${size}x${size}/apps/vexilo.png
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$png")"
    source=$(awk -v s="$size" '$2 == $3 && s % $2 == 0 && $2 > w { w = $2; i = $1 } END { if (w) print i, w }' "$tmp/ico-images")
    [ -n "$source" ] || fail "no image of the icon file divides $size"
    read -r index width <<<"$source"
    convert "$ico[$index]" -sample "${size}x${size}" "$tmp/reference.png"
    differ=$(compare -metric AE "$png" "$tmp/reference.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "the ${size}x${size} icon is not the ${width}x${width} image magnified ($differ pixels differ)"
  done
fi

desktop-file-validate "$tmp/usr/share/applications/com.quorvane.Vexilo.desktop" ||
  fail "desktop-file-validate: the desktop entry"
# Pedantic, and without the network. The one hint it keeps giving is that the
# id has upper-case letters: the id is the desktop entry's name, the app id.
appstreamcli validate --pedantic --no-net --explain \
  "$tmp/usr/share/metainfo/com.quorvane.Vexilo.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate"; }
if grep '^[EWIP]: ' "$tmp/appstream.log" | grep -v ': cid-contains-uppercase-letter ' | grep -q .; then
  cat "$tmp/appstream.log" >&2
  fail "appstreamcli has remarks on the metainfo"
fi
# The newest release is the project's version; each screenshot is a picture
# of docs/screenshots, published under the homepage, at its size.
metainfo=$tmp/usr/share/metainfo/com.quorvane.Vexilo.metainfo.xml
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, not $version"
homepage=$(sed -n 's/^CMAKE_PROJECT_HOMEPAGE_URL:STATIC=//p' "$build/CMakeCache.txt")
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metainfo has not the homepage $homepage"
shots=$(grep -o '<image type="source"[^<]*' "$metainfo") || fail "the metainfo has no screenshots"
while read -r shot; do
  w=$(sed 's/.*width="\([0-9]*\)".*/\1/' <<<"$shot")
  h=$(sed 's/.*height="\([0-9]*\)".*/\1/' <<<"$shot")
  url=${shot##*>}
  name=${url#"${homepage}screenshots/"}
  picture=$(dirname "$0")/../../docs/screenshots/$name
  [ "$name" != "$url" ] && [ -f "$picture" ] || fail "screenshot $url is not one of docs/screenshots"
  [ "$(identify -format '%wx%h' "$picture")" = "${w}x$h" ] || fail "screenshot $name is not ${w}x$h"
done <<<"$shots"

for page in vexilo vexilo-drive; do
  warnings=$(zcat "$tmp/usr/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || { echo "$warnings" >&2; fail "$page.1 has warnings"; }
done

# The installed driver runs.
echo print | "$tmp/usr/bin/vexilo-drive" --profile-dir "$tmp/profile" | grep -q '"display":' ||
  fail "the installed vexilo-drive does not print"
echo "installed tree in order"
