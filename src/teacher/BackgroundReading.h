// SPDX-License-Identifier: GPL-3.0-or-later
// The overview's reading of a class, one at a time, on a worker thread: the
// folders are searched and the PDFs read in the reader's worker process,
// which a cancel kills at once, even in a listing that never returns, so
// that neither a cancel nor closing the window waits for a file.
#pragma once

#include "reader/class/ReadClass.h"
#include "scoring/GradingScale.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace kvizomat::reader {
class ReadingCancel;
}

namespace kvizomat::teacher {

class BackgroundReading final : public QObject {
    Q_OBJECT
public:
    explicit BackgroundReading(QObject* parent = nullptr);
    // The worker must not outlive its reader; the cancel makes this wait short.
    ~BackgroundReading() override;

    // Starts reading the folders; a reading still going is stopped first,
    // and nothing more is heard of it.
    void Start(const QStringList& folders, const std::optional<GradingScale>& schoolScale);
    void Cancel();
    bool IsRunning() const;
    // Once finished: the class, or nothing when the reading was cancelled.
    std::optional<reader::ClassReading> Result() const;

signals:
    // Files read; the range is set once the folders have been searched.
    void progressRangeChanged(int minimum, int maximum);
    void progressValueChanged(int value);
    void finished();

private:
    void Relay();
    void Stop();

    QFutureWatcher<reader::ClassReading> watcher_;
    std::shared_ptr<reader::ReadingCancel> cancel_;
};

}  // namespace kvizomat::teacher
