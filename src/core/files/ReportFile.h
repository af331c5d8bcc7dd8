// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the finished report to disk without ever leaving a partial file or
// replacing an existing one: the bytes go to a temporary file in the chosen
// folder, reach the disk, and only then is the file renamed to the chosen name
// and the folder's new entry made durable too.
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

// The file name the save dialog proposes for the name box's text: the text
// plus ".pdf", as a plain file name that means the same on Linux and
// Windows, so a report moves between them unchanged and no name becomes a
// path, a drive or a list of names. The characters Windows forbids in names
// (/ \ : * ? " < > |), control characters and invisible direction marks
// become "-"; blanks around the name go; a leading "." (a hidden file) and a
// Windows device name ("Con", "Nul") get a "-"; a name too long for a file
// system (255 bytes in UTF-8) is shortened between letters.
QString ProposedFileName(const QString& nameBoxText);

// The same rule for a name the pupil types: the file name made safe, without
// adding ".pdf". Empty when nothing of it is left.
QString SafeFileName(const QString& typed);

// Where the file system cannot make an unnamed temporary file (FAT sticks,
// SMB and NFS shares), the report is written under this hidden name first
// (".kvizomat-" six letters or digits ".tmp"); a program killed at that
// moment leaves one behind. True for such a name.
bool IsLeftoverTemporaryName(const QString& fileName);
// Removes the program's leftover temporary files in the folder that are older
// than a save could take (a save in progress on another computer keeps its
// file). Failures are ignored: the folder may not be listable or ours.
void RemoveLeftoverTemporaryFiles(const QString& folder);

// A file system's error (errno) in the pupil's words: the common ones in
// Slovenian whatever the locale, the rest as the system says them.
QString FileErrorReason(int error);

// True only when a file of that name exists; a folder of that name does not count.
bool ReportFileExists(const QString& path);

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
    template <typename F,
              std::enable_if_t<std::is_invocable_r_v<qint64, F&, QIODevice&, const QByteArray&>, int> = 0>
    DeviceWriter(F writeStep) : write(std::move(writeStep))
    {
    }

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
// error) telling why.
bool SyncFileData(QFileDevice& file);
bool RenameWithoutReplacing(const ReportFolder& folder, TemporaryReport& temp, const QString& name);
// Fails with EACCES or EPERM when the folder cannot be opened.
bool SyncFolder(const QString& folder);
bool SyncFileSystemOf(const QString& file);

// Writes into the folder the path names, opened first; the file is made as
// any program makes one (ReportAccess::AsCreated).
WriteResult WriteReportFile(const QString& path, const QByteArray& bytes,
                            const DeviceWriter& writer = {});
// Writes into a folder already opened and checked, under a plain file name.
// Whatever fails once the temporary file exists, it is removed.
WriteResult WriteReportFileIn(const ReportFolder& folder, const QString& fileName, const QByteArray& bytes,
                              ReportAccess access, const DeviceWriter& writer = {});

// The name proposed when fileName is taken in the school's folder: "Ana
// Novak 5.a.pdf" becomes "Ana Novak 5.a (2).pdf", "... (2).pdf" becomes
// "... (3).pdf"; never longer than a file system allows.
QString NextNumberedFileName(const QString& fileName);

// The same safe writing for a file that is not a report: failureText says
// what was not saved, with %1 for the path and %2 for the reason
// ("CSV ni bil shranjen v »%1«: %2").
WriteResult WriteNewFile(const QString& path, const QByteArray& bytes, const QString& failureText,
                         const DeviceWriter& writer = {});

}  // namespace kvizomat
