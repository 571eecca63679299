#!/usr/bin/env bash
# Every script the README shows runs as it shows it: the file is there, has
# its run bit and starts with the line that names its interpreter (a pattern
# such as tests/scripts/e2e_*.sh stands for every file it matches).
# Usage: readme_scripts.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
fail=0
count=0
mapfile -t shown < <(grep -o '`[^`]*`' README.md | tr -d '`' | tr ' ' '\n' |
  grep -E '^[A-Za-z0-9_./*-]+\.sh$' | LC_ALL=C sort -u)
[ ${#shown[@]} -gt 0 ] || { echo "FAILED: the README shows no script" >&2; exit 1; }
for pattern in "${shown[@]}"; do
  matched=0
  for script in $pattern; do
    [ -e "$script" ] || continue
    matched=1
    count=$((count + 1))
    if [ ! -x "$script" ]; then
      echo "FAILED: $script has no run bit" >&2
      fail=1
    fi
    if ! head -n 1 "$script" | grep -q '^#!'; then
      echo "FAILED: $script does not start with #!" >&2
      fail=1
    fi
  done
  if [ "$matched" = 0 ]; then
    echo "FAILED: the README shows $pattern, which is not there" >&2
    fail=1
  fi
done
[ "$fail" = 0 ] && echo "ok: the $count scripts the README shows can be run as shown"
exit "$fail"
