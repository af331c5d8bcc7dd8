// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a benchmark against its floor: the benchmarks run through a
// MedianReporter, then one SUMMARY line gives both medians and their ratio,
// since only ratios hold on a shared, noisy machine.
#pragma once

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace kvizomat::bench {

struct FloorSummary {
    const char* program;  // the benchmark's name
    const char* floor;
    const char* programKey;  // as the SUMMARY line names them
    const char* floorKey;
};

// Returns the program's exit status.
inline int RunAgainstFloor(int& argc, char** argv, MedianReporter::Clock clock, const FloorSummary& summary)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianReporter reporter(clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double program = reporter.Median(summary.program);
    const double floor = reporter.Median(summary.floor);
    if (program > 0 && floor > 0)
        std::printf("\nSUMMARY %s=%.1f %s=%.1f ratio=%.3f target<=1.20\n", summary.programKey, program,
                    summary.floorKey, floor, program / floor);
    return 0;
}

}  // namespace kvizomat::bench
