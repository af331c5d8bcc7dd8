#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Kvizomat with warnings as errors and runs
# every test headless; then runs the whole suite again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and each fuzz target briefly on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
root="$PWD"
# ccache, where the machine has it, makes a second run of this script quick.
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)")

cmake -S . -B build/test "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVIZOMAT_WERROR=ON >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

# Sanitized suite: -O1 keeps it quick while the sanitizers still see every
# access; no benchmarks. A leak, an invalid access or undefined behaviour
# fails the test it happens in.
cmake -S . -B build/asan "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DKVIZOMAT_SANITIZE=ON -DKVIZOMAT_WERROR=ON -DKVIZOMAT_BENCH=OFF >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

# Fuzz targets (clang, libFuzzer): a few seconds each from the seeds kept in
# fuzz/corpus; new inputs go to a scratch folder, never into the repository.
cmake -S . -B build/fuzz "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DKVIZOMAT_FUZZ=ON -DKVIZOMAT_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target kvizomat_fuzzers
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  echo "fuzzing $target"
  mkdir -p "$scratch/$target"
  log="$scratch/$target.log"
  # The report page is read in the overview's worker, under 512 MiB and 3 s
  # a file (ReaderLimits); its fuzz target runs under the same limits.
  limits=()
  [ "$target" = report_page ] && limits=(-rss_limit_mb=512 -timeout=3)
  if ! "build/fuzz/fuzz/${target}_fuzzer" "$scratch/$target" "$seeds" -max_total_time=4 "${limits[@]}" \
      -artifact_prefix="$scratch/" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $target failed"
    exit 1
  fi
  grep -E "stat::number_of_executed_units" "$log"
done

# One closing line for the whole run: both suites and every fuzz target.
suite="$(ctest --test-dir build/test -N | sed -n 's/^Total Tests: //p')"
sanitized="$(ctest --test-dir build/asan -N | sed -n 's/^Total Tests: //p')"
fuzzers="$(find fuzz/corpus -mindepth 1 -maxdepth 1 -type d | wc -l)"
echo "tests: $suite, sanitized tests: $sanitized, fuzz targets: $fuzzers"
echo "$((suite + sanitized + fuzzers)) passed, 0 failed"
