#!/usr/bin/env bash
# The pictures of docs/screenshots/ show the windows as they are: what each
# picture shows, in numbers and texts alone (tools/screenshots.sh --looks:
# the templates and menus it is made from, or the help pages), hashes as
# docs/screenshots/looks.sha256 says it did when the picture was made, and
# every picture of that list is there. A window whose look changed fails
# here until tools/screenshots.sh makes its picture (and the list) again.
# Usage: screenshots_current.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
list=$root/docs/screenshots/looks.sha256
[ -f "$list" ] || { echo "FAILED: no $list (tools/screenshots.sh makes it)" >&2; exit 1; }
now=$("$root/tools/screenshots.sh" --looks "$build")
fail=0
while read -r hash name; do
  [ -f "$root/docs/screenshots/$name" ] || { echo "FAILED: no docs/screenshots/$name" >&2; fail=1; }
  was=$(awk -v n="$name" '$2 == n { print $1 }' "$list")
  if [ -z "$was" ]; then
    echo "FAILED: docs/screenshots/$name is not in looks.sha256" >&2
    fail=1
  elif [ "$was" != "$hash" ]; then
    echo "FAILED: the window of docs/screenshots/$name looks otherwise now" >&2
    fail=1
  fi
done <<<"$now"
if [ "$fail" -ne 0 ]; then
  echo "tools/screenshots.sh $build makes the pictures and their list again" >&2
  exit 1
fi
echo "ok: the $(wc -l <<<"$now") pictures of docs/screenshots/ show the windows as they are"
