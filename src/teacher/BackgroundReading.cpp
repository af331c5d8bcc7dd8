// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackgroundReading.h"

#include "reader/worker/ReaderProcess.h"
#include "reader/worker/ReportReader.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace kvizomat::teacher {

namespace {

// Finding the files and reading them, on the worker thread. Progress counts
// files read.
void ReadInBackground(QPromise<reader::ClassReading>& promise, const QStringList& folders,
                      const std::shared_ptr<reader::ReadingCancel>& cancel,
                      const std::optional<GradingScale>& schoolScale)
{
    const std::optional<reader::FolderSearch> search = reader::SearchFolders(folders, cancel.get());
    // Returning without a result still finishes the future, and Result() then finds a result count
    // of 0.
    if (!search)
        return;
    promise.setProgressRange(0, static_cast<int>(search->files.size()));
    reader::ClassReading reading = reader::ReadClass(
        *search,
        [&promise](int done) {
            // The promise is asked only between files; the cancel object handed to ReadClass is
            // what can stop the middle of one.
            promise.setProgressValue(done);
            return !promise.isCanceled();
        },
        cancel.get(), schoolScale);
    // The second check catches a cancel that came too late for the reading to notice, so a
    // cancelled class is not published.
    if (!reading.cancelled && !cancel->IsCancelled())
        promise.addResult(std::move(reading));
}

}  // namespace

BackgroundReading::BackgroundReading(QObject* parent) : QObject(parent)
{
    Relay();
}

BackgroundReading::~BackgroundReading()
{
    // Disconnected before the wait, so that no signal is relayed from an object being destroyed.
    watcher_.disconnect(this);
    Stop();
}

void BackgroundReading::Relay()
{
    connect(&watcher_, &QFutureWatcherBase::progressRangeChanged, this, &BackgroundReading::progressRangeChanged);
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, this, &BackgroundReading::progressValueChanged);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &BackgroundReading::finished);
}

void BackgroundReading::Start(const QStringList& folders, const std::optional<GradingScale>& schoolScale)
{
    if (IsRunning()) {
        // Stop alone would let the old reading's finished signal through, to be taken for the new
        // one's. Relay then connects the watcher again.
        watcher_.disconnect(this);
        Stop();
        Relay();
    }
    // A new object for each reading, because the old one may already be cancelled. The thread
    // holds its own share of it, so replacing cancel_ here cannot free it under a running reading.
    cancel_ = std::make_shared<reader::ReadingCancel>();
    watcher_.setFuture(QtConcurrent::run(&ReadInBackground, folders, cancel_, schoolScale));
}

void BackgroundReading::Cancel()
{
    // Null until the first Start.
    if (cancel_)
        cancel_->Cancel();
    watcher_.cancel();
}

void BackgroundReading::Stop()
{
    Cancel();
    watcher_.waitForFinished();
}

bool BackgroundReading::IsRunning() const
{
    return watcher_.isRunning();
}

std::optional<reader::ClassReading> BackgroundReading::Result() const
{
    const QFuture<reader::ClassReading> future = watcher_.future();
    // Checked first because result() needs a result to return; while a reading is still going this
    // gives nothing instead of blocking.
    if (future.isCanceled() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

}  // namespace kvizomat::teacher
