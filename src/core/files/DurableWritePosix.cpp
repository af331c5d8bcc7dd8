// SPDX-License-Identifier: GPL-3.0-or-later
// The durable write's syncs on POSIX: the file's data, the folder's entry
// and, for a folder that cannot be opened, the file system holding the file.
#include "files/DurableWrite.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kvizomat {

bool SyncFileData(QFileDevice& file)
{
    const int fd = file.handle();
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
#if defined(Q_OS_DARWIN)
    // fsync() on macOS leaves the data in the drive's cache; this empties it.
    if (fcntl(fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return fsync(fd) == 0;
}

bool SyncFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result = fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && (error == EINVAL || error == ENOTSUP || error == EROFS)) {
        // The file system cannot sync a folder; the rename is as durable as it gets.
        result = 0;
    }
    errno = error;
    return result == 0;
}

bool SyncFileSystemOf(const QString& file)
{
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
#if defined(Q_OS_LINUX)
    const int result = ::syncfs(fd);
#else
    ::sync();
    const int result = fsync(fd);
#endif
    const int error = errno;
    ::close(fd);
    errno = error;
    return result == 0;
}

}  // namespace kvizomat
