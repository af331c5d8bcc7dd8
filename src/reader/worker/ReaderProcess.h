// SPDX-License-Identifier: GPL-3.0-or-later
// Reading PDF files in a worker process, as file indexers do: one long-lived
// child (kvizomat-bralec, ReaderWorker.h) searches the folders and reads one
// file after another under a limit on its memory and on CPU time (resource
// limits on POSIX, a job object on Windows), and a wall-clock watchdog here
// kills it when a file takes too long; the next file gets a new worker. A
// file that hits a limit is skipped with its reason. Cancelling kills the
// worker at once, whatever it is reading.
//
// This file and ReaderProcess.cpp are what both platforms share; starting,
// limiting and ending the worker and moving bytes to and from it are in
// ReaderPosix.cpp or ReaderWindows.cpp, whichever the build takes.
#pragma once

#include "FolderWalk.h"
#include "reader/page/PageExtraction.h"
#include "ReaderLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace kvizomat::reader {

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

    // What a waiting reader waits on besides its worker: a pipe that becomes
    // readable on POSIX, an event that is set on Windows.
    struct Wake;
    const Wake& WakeHandle() const { return *wake_; }

private:
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<Wake> wake_;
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
    // The folders searched (FindReports) in the worker; no wall-clock limit,
    // since a large share may take long, but a cancel ends it at once and
    // gives nothing. When the worker cannot search, every folder is
    // unreadable and the search's failure says why.
    std::optional<FolderSearch> Search(const QStringList& folders);

private:
    // What differs between POSIX and Windows: starting and ending the
    // worker, limiting it, and moving bytes to and from it.
    bool Start();
    void Stop();
    bool Running() const;
    void LimitCpuForNextRequest(int cpuSeconds);
    bool WriteAll(const char* data, std::size_t size);
    enum class Wait { Ready, Closed, TimedOut, Cancelled };
    Wait ReadExactly(char* data, std::size_t size, std::chrono::steady_clock::time_point deadline);
    QString ReasonForEnd(bool timedOut);

    // Sends a request and waits for its answer until the deadline.
    struct Answer {
        Wait wait;
        QByteArray payload;  // when Ready
    };
    Answer Ask(const QByteArray& request, std::chrono::steady_clock::time_point deadline);

    ReaderLimits limits_;
    const ReadingCancel* cancel_;
    // The worker and the ends of the channel to it, as the platform has them.
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace kvizomat::reader
