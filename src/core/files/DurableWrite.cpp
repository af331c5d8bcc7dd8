// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the finished report: complete in a temporary file first, synced to
// the disk, then given its name by a rename that refuses to replace anything,
// and the folder synced last, so that the pupil's folder holds either the
// whole report or nothing of it, even after a power cut right after saving.
#include "files/DurableWrite.h"

#include "files/FileErrors.h"
#include "files/FileNames.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace kvizomat {

namespace {

WriteResult Failure(const QString& path, const QString& reason)
{
    return {false,
            QStringLiteral("Poročila ni bilo mogoče shraniti v »%1«: %2").arg(QDir::toNativeSeparators(path), reason),
            reason};
}

// A name already taken is the commonest failure; say so in the pupil's words
// rather than in the file system's.
QString TakenNameReason(const ReportFolder& folder, const QString& name)
{
    switch (folder.Entry(name)) {
    case FolderEntry::Folder:
        return QStringLiteral("to ime že ima mapa");
    case FolderEntry::Other:
        return QStringLiteral("datoteka s tem imenom že obstaja");
    case FolderEntry::None:
        break;
    }
    return {};
}

}  // namespace

bool RenameWithoutReplacing(const ReportFolder& folder, TemporaryReport& temp, const QString& name)
{
    // Unlike QFile::rename(), this neither copies nor replaces: it fails when
    // the name is taken, even by a file that appeared a moment ago.
    return folder.NameTemporary(temp, name);
}

WriteResult WriteReportFile(const QString& path, const QByteArray& bytes, const DeviceWriter& writer)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        return Failure(path, QStringLiteral("ime datoteke je prazno"));
    errno = 0;
    const std::shared_ptr<ReportFolder> folder = ReportFolder::Open(target.absolutePath());
    if (!folder)
        return Failure(path, FileErrorReason(errno));
    return WriteReportFileIn(*folder, target.fileName(), bytes, ReportAccess::AsCreated, writer);
}

namespace {

// Removes the temporary file whatever happens before the report has its
// name: a folder the pupil cannot list would keep it for good otherwise.
class TemporaryGuard {
public:
    TemporaryGuard(const ReportFolder& folder, TemporaryReport& temp) : folder_(folder), temp_(temp) {}
    ~TemporaryGuard() { folder_.DiscardTemporary(temp_); }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

private:
    const ReportFolder& folder_;
    TemporaryReport& temp_;
};

// The steps of writing into a folder, in their order. Each returns its
// failure, or success for the next step to go on.

WriteResult Written()
{
    return {true, {}, {}};
}

// The bytes go into the temporary file and reach the disk before the name
// does: otherwise a power cut could leave an empty file under the report's name.
WriteResult WriteTemporary(const QString& path, QFileDevice& file, const QByteArray& bytes, const DeviceWriter& writer)
{
    errno = 0;
    const qint64 written = writer.write ? writer.write(file, bytes) : file.write(bytes);
    const int writeError = errno;
    if (written >= 0 && written < bytes.size() && file.error() == QFileDevice::NoError)
        return Failure(path, QStringLiteral("zapisanih je bilo le %1 od %2 bajtov").arg(written).arg(bytes.size()));
    if (written != bytes.size())
        return Failure(path, DeviceErrorReason(file, writeError));
    errno = 0;
    if (!file.flush())
        return Failure(path, DeviceErrorReason(file, errno));
    const auto syncData = writer.syncData ? writer.syncData : DeviceWriter::SyncData(SyncFileData);
    errno = 0;
    if (!syncData(file)) {
        const int error = errno;
        return Failure(path,
                       file.error() != QFileDevice::NoError ? DeviceErrorReason(file, error) : FileErrorReason(error));
    }
    return Written();
}

// Never replaces an existing file, so one that appeared while we wrote survives.
WriteResult NameTemporary(const QString& path, const ReportFolder& folder, TemporaryReport& temp,
                          const QString& fileName, const DeviceWriter& writer)
{
    const auto rename = writer.rename ? writer.rename : DeviceWriter::Rename(RenameWithoutReplacing);
    errno = 0;
    if (!rename(folder, temp, fileName)) {
        const int error = errno;
        if (const QString taken = TakenNameReason(folder, fileName); !taken.isEmpty())
            return Failure(path, taken);
        return Failure(path, FileErrorReason(error));
    }
    return Written();
}

// The new name is only safe once the folder holding it is on the disk too.
// If that fails the report may vanish at the next power cut, so it counts as
// not saved: the file goes, and the pupil can save elsewhere.
WriteResult SyncNewName(const QString& path, const ReportFolder& folder, TemporaryReport& temp, const QString& fileName,
                        const DeviceWriter& writer)
{
    errno = 0;
    bool durable = writer.syncFolder ? writer.syncFolder(folder.path()) : folder.Sync();
    int error = errno;
    if (!durable && (error == EACCES || error == EPERM)) {
        // A folder the pupil may write into but not read: the entry is made
        // durable by syncing the file system that holds it.
        errno = 0;
        durable = writer.syncFileSystem ? writer.syncFileSystem(path) : folder.SyncFileSystem(temp);
        error = errno;
    }
    if (!durable) {
        folder.Remove(fileName);
        return Failure(path, FileErrorReason(error));
    }
    return Written();
}

}  // namespace

WriteResult WriteReportFileIn(const ReportFolder& folder, const QString& fileName, const QByteArray& bytes,
                              ReportAccess access, const DeviceWriter& writer)
{
    const QString path = folder.filePath(fileName);
    if (fileName.isEmpty())
        return Failure(path, QStringLiteral("ime datoteke je prazno"));
    if (const QString taken = TakenNameReason(folder, fileName); !taken.isEmpty())
        return Failure(path, taken);

    // In the target's folder, so that the rename stays within one file system.
    // Where the file system can, the file has no name until the rename; where
    // it cannot, its name is hidden and plainly the program's.
    TemporaryReport temp;
    errno = 0;
    if (!folder.CreateTemporary(temp, access, writer.namedTemporary))
        return Failure(path, FileErrorReason(errno));
    const TemporaryGuard guard(folder, temp);

    if (WriteResult step = WriteTemporary(path, *temp.file, bytes, writer); !step.ok)
        return step;
    if (WriteResult step = NameTemporary(path, folder, temp, fileName, writer); !step.ok)
        return step;
    if (WriteResult step = SyncNewName(path, folder, temp, fileName, writer); !step.ok)
        return step;
    // What an earlier save, killed half-way, left in this folder.
    RemoveLeftoverTemporaryFiles(folder.path());
    return Written();
}

WriteResult WriteNewFile(const QString& path, const QByteArray& bytes, const QString& failureText,
                         const DeviceWriter& writer)
{
    WriteResult result = WriteReportFile(path, bytes, writer);
    if (!result.ok)
        result.errorText = failureText.arg(QDir::toNativeSeparators(path), result.reason);
    return result;
}

}  // namespace kvizomat
