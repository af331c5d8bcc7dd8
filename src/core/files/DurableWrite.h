// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the finished report to disk without ever leaving a partial file or
// replacing an existing one: the bytes go to a temporary file in the chosen
// folder, reach the disk, and only then is the file renamed to the chosen name
// and the folder's new entry made durable too. Both programs write their
// files so.
#pragma once

#include "files/ReportFolder.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace kvizomat {

struct WriteResult {
    bool ok = false;
    QString errorText;  // for the pupil, Slovenian, with the system's reason
    QString reason;     // the reason alone, for a caller's own wording
};

// The steps that put the report on disk, in this order: write, sync the data,
// rename to the chosen name, sync the folder. An empty step does the real
// thing (the functions below); tests replace a step to fail it or to record
// the order and then call the real one.
struct DeviceWriter {
    // Writes data into the device; returns the number of bytes written or -1.
    using Write = std::function<qint64(QIODevice& device, const QByteArray& data)>;
    // Brings the written bytes to the disk; false with the file's error set, or errno.
    using SyncData = std::function<bool(QFileDevice& file)>;
    // Gives the complete temporary file the chosen name in its folder without
    // replacing anything.
    using Rename = std::function<bool(const ReportFolder& folder, TemporaryReport& temp, const QString& name)>;
    // Makes the folder's entry for the renamed file durable.
    using SyncFolder = std::function<bool(const QString& folder)>;
    // The same for a folder that cannot be opened (a drop folder of mode
    // 333, written into but not read): syncs the file system holding the file.
    using SyncFileSystem = std::function<bool(const QString& file)>;

    DeviceWriter() = default;
    // Only the writing replaced: what most fault tests need (a full disk).
    template <typename F, std::enable_if_t<std::is_invocable_r_v<qint64, F&, QIODevice&, const QByteArray&>, int> = 0>
    DeviceWriter(F writeStep) : write(std::move(writeStep))
    {}

    Write write;
    SyncData syncData;
    Rename rename;
    SyncFolder syncFolder;
    SyncFileSystem syncFileSystem;
    // The file is written under a hidden name first, as where the file system
    // cannot make a file without one.
    bool namedTemporary = false;
};

// The real steps. Each returns false on failure with errno (or the device's
// error) telling why. The syncs are the platform's (DurableWritePosix.cpp,
// DurableWriteWindows.cpp).
bool SyncFileData(QFileDevice& file);
bool RenameWithoutReplacing(const ReportFolder& folder, TemporaryReport& temp, const QString& name);
// Fails with EACCES or EPERM when the folder cannot be opened.
bool SyncFolder(const QString& folder);
bool SyncFileSystemOf(const QString& file);

// Writes into the folder the path names, opened first; the file is made as
// any program makes one (ReportAccess::AsCreated).
WriteResult WriteReportFile(const QString& path, const QByteArray& bytes, const DeviceWriter& writer = {});
// Writes into a folder already opened and checked, under a plain file name.
// Whatever fails once the temporary file exists, it is removed.
WriteResult WriteReportFileIn(const ReportFolder& folder, const QString& fileName, const QByteArray& bytes,
                              ReportAccess access, const DeviceWriter& writer = {});

// The same safe writing for a file that is not a report: failureText says
// what was not saved, with %1 for the path and %2 for the reason
// ("CSV ni bil shranjen v »%1«: %2").
WriteResult WriteNewFile(const QString& path, const QByteArray& bytes, const QString& failureText,
                         const DeviceWriter& writer = {});

}  // namespace kvizomat
