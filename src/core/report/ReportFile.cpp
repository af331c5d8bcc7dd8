// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the finished report: complete in a temporary file first, synced to
// the disk, then given its name by a rename that refuses to replace anything,
// and the folder synced last, so that the pupil's folder holds either the
// whole report or nothing of it, even after a power cut right after saving.
#include "report/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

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
QString TakenNameReason(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("to ime že ima mapa");
    if (target.exists() || target.isSymLink())
        return QStringLiteral("datoteka s tem imenom že obstaja");
    return {};
}

QString DeviceReason(const QFileDevice& device)
{
    if (device.error() != QFileDevice::NoError && !device.errorString().isEmpty())
        return device.errorString();
    return QStringLiteral("napaka pri pisanju");
}

// The reason a sync step gave through errno; a step that failed without one
// still gets a reason.
QString SyncReason(int error)
{
    if (error != 0)
        return qt_error_string(error);
    return QStringLiteral("podatkov ni bilo mogoče zapisati na disk");
}

}  // namespace

bool SyncFileData(QFileDevice& file)
{
    const int fd = file.handle();
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
#if defined(Q_OS_WIN)
    return _commit(fd) == 0;
#else
#if defined(Q_OS_DARWIN)
    // fsync() on macOS leaves the data in the drive's cache; this empties it.
    if (fcntl(fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return fsync(fd) == 0;
#endif
}

bool RenameWithoutReplacing(QTemporaryFile& temp, const QString& path)
{
    // Unlike QFile::rename(), this neither copies nor replaces: it fails when
    // the name is taken, even by a file that appeared a moment ago.
    return temp.rename(path);
}

bool SyncFolder(const QString& folder)
{
#if defined(Q_OS_WIN)
    // Windows has no way to sync a folder's entries; NTFS journals them.
    Q_UNUSED(folder);
    return true;
#else
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        // A folder we could write into but not open for reading: nothing more to do.
        return errno == EACCES || errno == EPERM;
    int result = fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && (error == EINVAL || error == ENOTSUP || error == EROFS)) {
        // The file system cannot sync a folder; the rename is as durable as it gets.
        result = 0;
    }
    errno = error;
    return result == 0;
#endif
}

bool ReportFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

WriteResult WriteReportFile(const QString& path, const QByteArray& bytes, const DeviceWriter& writer)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        return Failure(path, QStringLiteral("ime datoteke je prazno"));
    if (const QString taken = TakenNameReason(path); !taken.isEmpty())
        return Failure(path, taken);

    // In the target's folder, so that the rename stays within one file system;
    // a short fixed pattern, so that a long chosen name cannot make it too long.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral("kvizomat-XXXXXX.tmp")));
    if (!temp.open())
        return Failure(path, temp.errorString());

    const qint64 written = writer.write ? writer.write(temp, bytes) : temp.write(bytes);
    if (written >= 0 && written < bytes.size() && temp.error() == QFileDevice::NoError)
        return Failure(path, QStringLiteral("zapisanih je bilo le %1 od %2 bajtov").arg(written).arg(bytes.size()));
    if (written != bytes.size())
        return Failure(path, DeviceReason(temp));
    if (!temp.flush())
        return Failure(path, DeviceReason(temp));
    // The bytes reach the disk before the name does: otherwise a power cut
    // could leave an empty file under the report's name.
    const auto syncData = writer.syncData ? writer.syncData : DeviceWriter::SyncData(SyncFileData);
    errno = 0;
    if (!syncData(temp)) {
        const int error = errno;
        return Failure(path, temp.error() != QFileDevice::NoError ? DeviceReason(temp) : SyncReason(error));
    }
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return Failure(path, DeviceReason(temp));
    // A temporary file is private to its owner; the report is an ordinary
    // document that others on the computer (a teacher) may read.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // Never replaces an existing file, so one that appeared while we wrote survives.
    const auto rename = writer.rename ? writer.rename : DeviceWriter::Rename(RenameWithoutReplacing);
    if (!rename(temp, path)) {
        const QString taken = TakenNameReason(path);
        return Failure(path, taken.isEmpty() ? temp.errorString() : taken);
    }
    // The temporary object now names the report; it must not take it along.
    temp.setAutoRemove(false);

    // The new name is only safe once the folder holding it is on the disk
    // too. If that fails the report may vanish at the next power cut, so it
    // counts as not saved: the file goes, and the pupil can save elsewhere.
    const auto syncFolder = writer.syncFolder ? writer.syncFolder : DeviceWriter::SyncFolder(SyncFolder);
    errno = 0;
    if (!syncFolder(target.absolutePath())) {
        const int error = errno;
        QFile::remove(path);
        return Failure(path, SyncReason(error));
    }
    return {true, {}, {}};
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
