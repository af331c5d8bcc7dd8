#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the C++ sources as .clang-format says, or checks that they are.
#
#   scripts/format.sh            format every tracked .cpp and .h in place
#   scripts/format.sh --check    change nothing: name each file that differs
#                                and exit 1 when any does (the test suite's
#                                format_sources runs this)
#   scripts/format.sh FILE...    format just these files
#
# Debian 12's clang-format (14) is the one the tree is kept with; another
# version may wrap a line differently, so it is used wherever it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ]; then
  echo "clang-format is missing: apt-get install clang-format" >&2
  exit 2
fi

check=0
files=()
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz packaging -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "$check" = 0 ]; then
  "$tool" -i --style=file "${files[@]}"
  exit 0
fi

differ=0
for f in "${files[@]}"; do
  if ! "$tool" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (scripts/format.sh $f formats it)"
    differ=1
  fi
done
[ "$differ" = 0 ] && echo "every C++ source is formatted (${#files[@]} files, $("$tool" --version | head -1))"
exit "$differ"
