#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the C++ sources as .clang-format says, or checks that they are.
#
#   scripts/format.sh            format every tracked .cpp and .h in place
#   scripts/format.sh --check    change nothing: name each file that differs
#                                and exit 1 when any does, 2 when clang-format
#                                is missing or fails (the test suite's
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

# One run over every file; --Werror makes each difference an error naming its
# file, and the names are what the check reports. A run that fails without
# naming a file (a bad .clang-format, say) fails the check with its words.
status=0
output=$("$tool" --style=file --dry-run --Werror "${files[@]}" 2>&1) || status=$?
differ=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$output" | grep -v '[.]clang-format$' | sort -u || true)
if [ -n "$differ" ]; then
  while IFS= read -r f; do echo "not formatted: $f (scripts/format.sh $f formats it)"; done <<<"$differ"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "$output" >&2
  echo "clang-format failed (exit $status)" >&2
  exit 2
fi
echo "every C++ source is formatted (${#files[@]} files, $("$tool" --version | head -1))"
