// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader process's side needs of its platform, defined with the
// overview's side in ReaderPosix.cpp or ReaderWindows.cpp.
#pragma once

#include "ReaderLimits.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace kvizomat::reader::platform {

// The worker's end of its socket or pipe: plain blocking reads and writes,
// repeated until size bytes went through.
bool ReadAllBlocking(int fd, char* data, std::size_t size);
bool WriteAllBlocking(int fd, const char* data, std::size_t size);

// The limits the worker sets on itself before it reads anything; false when
// it must not serve (its overview is already gone).
bool PrepareWorker(const ReaderLimits& limits);

// Each file gets cpuSeconds more than the worker has used so far (where the
// worker sets its own CPU limit).
void LimitOwnCpuForNextFile(int cpuSeconds);

// A wait of at most a minute at a time, rounded up: a search has no deadline,
// and the wait is repeated until the deadline anyway.
inline int WaitMilliseconds(std::chrono::milliseconds left)
{
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 60'000)) + 1;
}

}  // namespace kvizomat::reader::platform
