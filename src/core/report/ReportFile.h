// Writing the finished report to disk without ever leaving a partial file or
// replacing an existing one: the bytes go to a temporary file in the chosen
// folder, which is renamed to the chosen name only when it is complete.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace kvizomat {

// True only when a file of that name exists; a folder of that name does not count.
bool ReportFileExists(const QString& path);

struct WriteResult {
    bool ok = false;
    QString errorText;  // for the pupil, Slovenian, with the system's reason
};

// Writes data into the device; returns the number of bytes written or -1.
// Tests inject one that fails part-way (a full disk).
using DeviceWriter = std::function<qint64(QIODevice& device, const QByteArray& data)>;

WriteResult WriteReportFile(const QString& path, const QByteArray& bytes,
                            const DeviceWriter& writer = {});

}  // namespace kvizomat
