#!/usr/bin/env bash
# Checks that every C++ source of the tree (every one git tracks) is laid out
# as .clang-format says (clang-format --dry-run -Werror): the test
# format.clang_format of `make test`. With --fix it lays them out instead. Tables written deliberately one
# entry a line (the one-line cases of a switch) stand between
# "// clang-format off" and "// clang-format on".
#
#   scripts/check-format.sh [--fix] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format-14}
command -v "$clang_format" >/dev/null ||
    { echo "$clang_format is not installed (scripts/install-deps.sh)" >&2; exit 2; }

mode=(--dry-run -Werror)
if [ "${1:-}" = --fix ]; then
    mode=(-i)
    shift
fi

if [ $# -gt 0 ]; then
    files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Every C++ source git tracks, wherever it stands.
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | LC_ALL=C sort)
else
    # A tree without git (an unpacked archive): every C++ source but the
    # build trees'.
    mapfile -t files < <(find . \( -name 'build*' -o -name '.*' \) -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | LC_ALL=C sort)
fi
"$clang_format" --style=file "${mode[@]}" "${files[@]}"
