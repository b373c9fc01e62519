#!/usr/bin/env bash
# Every C and C++ file of the tree is as .clang-format lays it out. The version is pinned: another
# clang-format release lays some constructs out differently. Prints the files that differ and fails
# if any; `tools/check-format.sh --fix` formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
differ=$("$formatter" --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$differ" ]; then
  echo "check-format: these files differ from .clang-format (tools/check-format.sh --fix):" >&2
  echo "$differ" | sed 's/^/  /' >&2
  exit 1
fi
