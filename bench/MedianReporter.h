// SPDX-License-Identifier: GPL-3.0-or-later
// The console reporter the benchmarks print through. It also keeps each
// benchmark's median CPU time so that a summary can compare program and floor:
// Google Benchmark's own median when repetitions were asked for (the only
// figure the table shows with aggregates only), otherwise the single run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kvizomat::bench {

class MedianReporter final : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Manual };
    explicit MedianReporter(Clock clock = Clock::Cpu) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = Time(run);
            else if (run.run_type == Run::RT_Iteration && !medians_.count(name))
                single_[name] = Time(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Median(const std::string& name) const
    {
        if (const auto it = medians_.find(name); it != medians_.end())
            return it->second;
        const auto it = single_.find(name);
        return it == single_.end() ? 0 : it->second;
    }

private:
    double Time(const Run& run) const
    {
        return clock_ == Clock::Manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    }

    Clock clock_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
};

}  // namespace kvizomat::bench
