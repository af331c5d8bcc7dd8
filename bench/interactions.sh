#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two interactions a pupil waits for, each against its floor, on one
# private virtual X server: the program and its floor in turn (A B A B ...),
# every run a fresh process timed by kvizomat_interaction_probe from the key
# sent through XTest to the last drawing the X server reports.
#
#   bench/interactions.sh <build-dir> [pairs]
set -euo pipefail
source "$(dirname "$0")/pairs.sh" "$@"
build="${1:?build directory}"
pairs="${2:-15}"
quiet_ms=150

probe="$(realpath "$build/bench/kvizomat_interaction_probe")"
program="$(realpath "$build/src/app/kvizomat")"
floor="$(realpath "$build/bench/kvizomat_interaction_floor")"

runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT

# One environment for both sides; the save dialog opens in an empty folder.
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" LC_ALL=C.UTF-8
mkdir -p "$runtime/work"
cd "$runtime/work"

measure() { "$probe" "$1" "$quiet_ms" "${@:2}" 2>"$runtime/probe.err" | sed -n 's/^ms=//p' || true; }

for interaction in sheet dialog; do
  # A first run of each side warms the page cache.
  measure "$interaction" "$program" >/dev/null
  measure "$interaction" "$floor" "$interaction" >/dev/null
  rows="$runtime/$interaction"
  : >"$rows"
  printf '%-7s %-4s %12s %12s %8s\n' "$interaction" pair program_ms floor_ms ratio
  for i in $(seq "$pairs"); do
    a="$(measure "$interaction" "$program")"
    b="$(measure "$interaction" "$floor" "$interaction")"
    if [ -z "$a" ] || [ -z "$b" ]; then cat "$runtime/probe.err" >&2; exit 1; fi
    ratio="$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')"
    printf '%-7s %-4s %12s %12s %8s\n' "" "$i" "$a" "$b" "$ratio"
    echo "$a $b $ratio" >>"$rows"
  done
  echo "SUMMARY interaction=$interaction pairs=$pairs program_ms=$(cut -d' ' -f1 "$rows" | median)" \
    "floor_ms=$(cut -d' ' -f2 "$rows" | median) median_ratio=$(cut -d' ' -f3 "$rows" | median) target<=1.10"
done
