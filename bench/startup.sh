#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up against its floor: the program and the minimal Qt program of the
# same window size, started in turn (A B A B ...) on one private virtual X
# server, each timed from start to its mapped window, its peak resident memory
# read just before it is ended. Prints every pair and the medians.
#
#   bench/startup.sh <build-dir> [pairs]
#
# KVIZOMAT_STARTUP_PROGRAM and KVIZOMAT_STARTUP_FLOOR name other programs to
# compare (bench/windows-startup.sh: both under Wine).
set -euo pipefail
source "$(dirname "$0")/pairs.sh" "$@"
build="${1:?build directory}"
pairs="${2:-15}"
settle_ms=300

probe="$build/bench/kvizomat_startup_probe"
program="${KVIZOMAT_STARTUP_PROGRAM:-$build/src/app/kvizomat}"
floor="${KVIZOMAT_STARTUP_FLOOR:-$build/bench/kvizomat_floor_window}"

runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT

# One environment for both programs.
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" LC_ALL=C.UTF-8

measure() { "$probe" "$settle_ms" "$1" 2>"$runtime/probe.err" || { cat "$runtime/probe.err" >&2; return 1; }; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

# A first start of each warms the page cache, so neither pays for the disk.
measure "$program" >/dev/null
measure "$floor" >/dev/null

rows="$runtime/rows"
: >"$rows"
printf '%-4s %12s %12s %10s %12s %12s %10s\n' pair program_ms floor_ms ratio program_kib floor_kib diff_kib
for i in $(seq "$pairs"); do
  a="$(measure "$program")"
  b="$(measure "$floor")"
  ams="$(field map_ms <<<"$a")"; akib="$(field hwm_kib <<<"$a")"
  bms="$(field map_ms <<<"$b")"; bkib="$(field hwm_kib <<<"$b")"
  ratio="$(awk -v a="$ams" -v b="$bms" 'BEGIN { printf "%.3f", a / b }')"
  printf '%-4s %12s %12s %10s %12s %12s %10s\n' "$i" "$ams" "$bms" "$ratio" "$akib" "$bkib" $((akib - bkib))
  echo "$ams $bms $ratio $akib $bkib $((akib - bkib))" >>"$rows"
done

program_ms="$(cut -d' ' -f1 "$rows" | median)"
floor_ms="$(cut -d' ' -f2 "$rows" | median)"
ratio="$(cut -d' ' -f3 "$rows" | median)"
program_kib="$(cut -d' ' -f4 "$rows" | median)"
floor_kib="$(cut -d' ' -f5 "$rows" | median)"
diff_kib="$(cut -d' ' -f6 "$rows" | median)"
echo
echo "SUMMARY startup_pairs=$pairs program_ms=$program_ms floor_ms=$floor_ms median_ratio=$ratio target<=1.10"
echo "SUMMARY peak_rss program_kib=$program_kib floor_kib=$floor_kib median_diff_kib=$diff_kib target<=3072"
