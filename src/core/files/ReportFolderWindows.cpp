// SPDX-License-Identifier: GPL-3.0-or-later
// The report's folder on Windows: its path, as the program always used it.
// A new file inherits the folder's ACL, so the share's rights decide who
// reads a report; the school's folders are made and trusted as before.
#include "files/ReportFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

#include <windows.h>

#include <string>

namespace kvizomat {

namespace {

std::wstring WidePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

}  // namespace

ReportFolder::~ReportFolder() = default;

std::shared_ptr<ReportFolder> ReportFolder::Open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir()) {
        errno = info.exists() ? ENOTDIR : ENOENT;
        return nullptr;
    }
    std::shared_ptr<ReportFolder> folder(new ReportFolder);
    folder->path_ = path;
    return folder;
}

std::shared_ptr<ReportFolder> ReportFolder::OpenInside(const QString& name) const
{
    if (!IsPlainName(name)) {
        errno = EINVAL;
        return nullptr;
    }
    return Open(filePath(name));
}

bool ReportFolder::MakeInside(const QString& name) const
{
    if (!IsPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    if (QDir(path_).mkdir(name))
        return true;
    if (Entry(name) == FolderEntry::Folder)
        return true;
    errno = QFileInfo(path_).isWritable() ? 0 : EACCES;
    return false;
}

QString ReportFolder::filePath(const QString& name) const
{
    return QDir(path_).filePath(name);
}

bool ReportFolder::OthersMayWrite() const
{
    return false;
}

bool ReportFolder::OwnedLike(const ReportFolder&) const
{
    return true;
}

QString ReportFolder::OwnerName() const
{
    return QFileInfo(path_).owner();
}

bool ReportFolder::Writable() const
{
    return QFileInfo(path_).isWritable();
}

FolderEntry ReportFolder::Entry(const QString& name) const
{
    const QFileInfo info(filePath(name));
    if (info.isDir())
        return FolderEntry::Folder;
    return info.exists() || info.isSymLink() ? FolderEntry::Other : FolderEntry::None;
}

bool ReportFolder::CreateTemporary(TemporaryReport& temp, ReportAccess, bool) const
{
    auto file = std::make_unique<QTemporaryFile>(filePath(QStringLiteral(".kvizomat-XXXXXX.tmp")));
    errno = 0;
    if (!file->open()) {
        if (errno == 0)
            errno = EACCES;
        return false;
    }
    temp.name = QFileInfo(file->fileName()).fileName();
    // A leading point hides nothing on Windows; the attribute does.
    SetFileAttributesW(WidePath(file->fileName()).c_str(), FILE_ATTRIBUTE_HIDDEN);
    temp.file = std::move(file);
    return true;
}

bool ReportFolder::NameTemporary(TemporaryReport& temp, const QString& name) const
{
    if (!IsPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    auto* file = static_cast<QTemporaryFile*>(temp.file.get());
    // The report itself is an ordinary, visible file.
    SetFileAttributesW(WidePath(file->fileName()).c_str(), FILE_ATTRIBUTE_NORMAL);
    // MoveFile() never replaces; the temporary file is closed for it first.
    if (!file->rename(filePath(name))) {
        SetFileAttributesW(WidePath(file->fileName()).c_str(), FILE_ATTRIBUTE_HIDDEN);
        errno = Entry(name) != FolderEntry::None ? EEXIST : 0;
        return false;
    }
    file->setAutoRemove(false);
    temp.name.clear();
    return true;
}

void ReportFolder::DiscardTemporary(TemporaryReport& temp) const
{
    const int error = errno;
    if (temp.file) {
        auto* file = static_cast<QTemporaryFile*>(temp.file.get());
        if (!temp.name.isEmpty())
            file->remove();
        else
            file->close();
    }
    temp.file.reset();
    temp.name.clear();
    errno = error;
}

bool ReportFolder::Sync() const
{
    // NTFS flushes a folder's entries when the folder itself is opened for
    // writing and flushed. A file system that cannot (FAT, a network share),
    // or a folder we may not open so, leaves the rename to the file system's
    // own journal; a folder that is not there is an error.
    const HANDLE handle = CreateFileW(WidePath(path_).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return error == ERROR_ACCESS_DENIED;
    }
    bool flushed = FlushFileBuffers(handle);
    const DWORD error = flushed ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    if (!flushed
        && (error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED || error == ERROR_NOT_SUPPORTED
            || error == ERROR_INVALID_PARAMETER))
        flushed = true;
    errno = flushed ? 0 : EIO;
    return flushed;
}

bool ReportFolder::SyncFileSystem(const TemporaryReport&) const
{
    return true;
}

bool ReportFolder::Remove(const QString& name) const
{
    return QFile::remove(filePath(name));
}

}  // namespace kvizomat
