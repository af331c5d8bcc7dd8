// SPDX-License-Identifier: GPL-3.0-or-later
// The durable write's syncs on Windows: the file's data and the folder's
// entry are flushed; a folder that cannot be opened leaves the rename to the
// file system's own journal.
#include "files/DurableWrite.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <string>

#include <io.h>
#include <windows.h>

namespace kvizomat {

namespace {

// Windows tells why a call failed through GetLastError(). The reasons a pupil
// meets become the errno values the messages are made from, so that they read
// as on Linux; any other leaves errno at 0 and the message says the data could
// not be written.
int ErrnoFromWindows(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        return 0;
    }
}

// The wide form of a path, for the W functions: names with č, š and ž.
std::wstring WidePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

}  // namespace

bool SyncFileData(QFileDevice& file)
{
    const int fd = file.handle();
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    if (FlushFileBuffers(handle))
        return true;
    errno = ErrnoFromWindows(GetLastError());
    return false;
}

bool SyncFolder(const QString& folder)
{
    // NTFS flushes a folder's entries when the folder itself is opened for
    // writing and flushed. A file system that cannot (FAT, a network share),
    // or a folder we may not open so, leaves the rename to the file system's
    // own journal, as on Linux; a folder that is not there is an error.
    const HANDLE handle = CreateFileW(WidePath(folder).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = ErrnoFromWindows(error);
        return error == ERROR_ACCESS_DENIED;
    }
    bool flushed = FlushFileBuffers(handle);
    const DWORD error = flushed ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    if (!flushed
        && (error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED || error == ERROR_NOT_SUPPORTED
            || error == ERROR_INVALID_PARAMETER))
        flushed = true;
    errno = ErrnoFromWindows(error);
    return flushed;
}

// SyncFolder already takes a folder it may not open as done, so this is only
// asked by a caller's own step; the rename rests on the file system's journal.
bool SyncFileSystemOf(const QString&)
{
    return true;
}

}  // namespace kvizomat
