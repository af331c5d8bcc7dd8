# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks that time the program against its floor in pairs,
# first thing, with the script's own arguments:
#
#   source "$(dirname "$0")/pairs.sh" "$@"
#
# The whole run goes on a private virtual X server: the script starts again
# under one, and goes on below this line only there.
[ -n "${KVIZOMAT_BENCH_XVFB:-}" ] ||
  KVIZOMAT_BENCH_XVFB=1 exec "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.py" --screen 1280x800x24 \
    -- bash "$0" "$@"

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
