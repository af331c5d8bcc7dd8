#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, in build-bench) and runs all of them:
# grading against a bare libharu floor and sheet drawing (Google Benchmark),
# the class overview against poppler-cpp's own text extraction,
# start-up against a minimal Qt program on a private virtual X server, the
# two interactions a pupil waits for against their floors on another, and a
# thousand grading runs in one window. Each prints SUMMARY lines; figures are
# ratios measured in one run, since absolute times do not hold between runs.
#
#   ./scripts/bench.sh [pairs] [soak-runs]   (pairs: start-up and each interaction)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh

pairs="${1:-15}"
soak_runs="${2:-1000}"
build=build-bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKVIZOMAT_BENCH=ON -DKVIZOMAT_TESTS=OFF \
  -DKVIZOMAT_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

echo "== grading run against the libharu floor, sheet drawing"
# Repetitions in random order, so that both sides meet the same disturbances.
"$build/bench/kvizomat_grading_bench" --benchmark_repetitions=20 \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
  --benchmark_counters_tabular=true

echo
echo "== class overview: 1,000 reports against poppler-cpp's own text extraction"
"$build/bench/kvizomat_overview_bench" --benchmark_repetitions=10 \
  --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true

echo
echo "== start-up against the minimal Qt program ($pairs pairs)"
bash bench/startup.sh "$build" "$pairs"

echo
echo "== Enter to the painted sheet, the grading key to the shown save dialog ($pairs pairs each)"
bash bench/interactions.sh "$build" "$pairs"

echo
echo "== grading soak ($soak_runs runs)"
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen "$build/bench/kvizomat_grading_soak" "$soak_runs"
