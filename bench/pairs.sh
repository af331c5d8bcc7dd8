# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmarks that time the program against its floor in pairs.

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
