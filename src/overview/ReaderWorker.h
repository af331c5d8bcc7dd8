// SPDX-License-Identifier: GPL-3.0-or-later
// Reading PDF files in a worker process, as file indexers do: one long-lived
// child (kvizomat-bralec) reads one file after another under a limit on its
// address space and on CPU time, and a wall-clock watchdog here kills it
// when a file takes too long; the next file gets a new worker. A file that
// hits a limit is skipped with its reason. Cancelling kills the worker at
// once, whatever it is reading.
#pragma once

#include "ReportReader.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>

#include <sys/types.h>

namespace kvizomat::overview {

struct ReaderLimits {
    qint64 memoryBytes = qint64{512} * 1024 * 1024;  // address space of the worker
    int cpuSeconds = 3;                              // CPU time for one file
    std::chrono::milliseconds wallTime{3000};        // wall-clock time for one file
};

// The limits, with the time one file may take (wall clock and CPU) from
// KVIZOMAT_READER_SECONDS when that holds a whole number of seconds up to an
// hour: a slow machine may need more than 3 s for a real report.
ReaderLimits ReaderLimitsFromEnvironment();

QString TimeLimitReason();
QString MemoryLimitReason();

// The worker program: set by the tests, otherwise kvizomat-bralec beside
// the running program, otherwise the installed one.
void SetReaderProgram(const QString& path);
QString ReaderProgram();

// A cancel that can be pressed from any thread and wakes a reader waiting
// on its worker.
class ReadingCancel {
public:
    ReadingCancel();
    ~ReadingCancel();
    ReadingCancel(const ReadingCancel&) = delete;
    ReadingCancel& operator=(const ReadingCancel&) = delete;

    void Cancel();
    bool IsCancelled() const { return cancelled_.load(); }
    int WakeHandle() const { return pipe_[0]; }

private:
    std::atomic<bool> cancelled_{false};
    int pipe_[2] = {-1, -1};
};

// The parent's side: starts the worker on the first file and again after a
// file that ended it.
class ReaderProcess {
public:
    explicit ReaderProcess(ReaderLimits limits = {}, const ReadingCancel* cancel = nullptr);
    ~ReaderProcess();
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;

    // The words of the file's page or the reason it was refused; empty when
    // cancelled.
    std::optional<PageExtraction> Extract(const QByteArray& nativePath);

private:
    bool Start();
    void Stop();
    enum class Wait { Ready, Closed, TimedOut, Cancelled };
    Wait ReadExactly(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline);
    QString ReasonForEnd(bool timedOut);

    ReaderLimits limits_;
    const ReadingCancel* cancel_;
    pid_t pid_ = -1;
    int socket_ = -1;
};

// The worker's side: applies the limits, then answers one request after
// another on the socket until it is closed. Returns the exit status.
int ServeReader(int socket, const ReaderLimits& limits);

}  // namespace kvizomat::overview
