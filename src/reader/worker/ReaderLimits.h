// SPDX-License-Identifier: GPL-3.0-or-later
// What the worker that reads the PDFs may spend, on memory and on time, and
// the reasons given for a file that went over.
#pragma once

#include <QString>

#include <chrono>

namespace kvizomat::reader {

struct ReaderLimits {
    qint64 memoryBytes = qint64{512} * 1024 * 1024;  // address space (Windows: committed memory) of the worker
    int cpuSeconds = 3;                              // CPU time for one file
    std::chrono::milliseconds wallTime{3000};        // wall-clock time for one file
};

// The limits, with the time one file may take (wall clock and CPU) from
// KVIZOMAT_READER_SECONDS when that holds a whole number of seconds up to an
// hour: a slow machine may need more than 3 s for a real report.
ReaderLimits ReaderLimitsFromEnvironment();

// The CPU time a search of the folders may take: a class's folders take a
// fraction of a second; millions of entries are refused rather than walked
// for ever.
constexpr int kSearchCpuSeconds = 60;

QString TimeLimitReason();
QString MemoryLimitReason();

}  // namespace kvizomat::reader
