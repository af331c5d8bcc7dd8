// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and measures how long it takes until its first top-level
// window is mapped on the X server, then reads its peak resident memory and
// ends it. Waiting on the map event itself, rather than polling with a tool,
// keeps the measurement to a fraction of a millisecond and takes no CPU from
// the program being measured.
//
//   kvizomat_startup_probe <settle-ms> <program> [args...]
//   prints: map_ms=<float> hwm_kib=<int>
#include "XProbe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace kvizomat::bench {

namespace {

long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int Probe(int settleMs, char** command)
{
    WatchedProgram program;
    if (!program.Connect()) {
        std::fprintf(stderr, "startup probe: no X display\n");
        return 2;
    }
    const Clock::time_point start = Clock::now();
    program.Start(command, "startup probe");
    if (!program.WaitForMap()) {
        std::fprintf(stderr, "startup probe: %s ended without a window or showed none within 30 s\n", command[0]);
        program.End(true);
        return 1;
    }
    const Clock::time_point mappedAt = Clock::now();

    // Let the first paint and whatever the program does right after showing
    // its window count towards the peak, the same for every program.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long hwm = PeakResidentKiB(program.child);
    program.End();

    const double ms = std::chrono::duration<double, std::milli>(mappedAt - start).count();
    std::printf("map_ms=%.2f hwm_kib=%ld\n", ms, hwm);
    return 0;
}

}  // namespace kvizomat::bench

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <settle-ms> <program> [args...]\n", argv[0]);
        return 2;
    }
    return kvizomat::bench::Probe(std::atoi(argv[1]), argv + 2);
}
