// SPDX-License-Identifier: GPL-3.0-or-later
// The report's folder on Linux: a descriptor opened once (O_PATH, so a folder
// the pupil may write into but not list opens too), and every file made,
// named and checked relative to it.
#include "files/ReportFolder.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvizomat {

namespace {

// A name that stays inside the folder: one component, not "." or "..".
bool IsPlainName(const QByteArray& name)
{
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

int Reopen(int descriptor, int flags)
{
    return ::openat(descriptor, ".", flags | O_CLOEXEC);
}

QString RandomLetters()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < 6; ++i)
        letters += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return letters;
}

}  // namespace

ReportFolder::~ReportFolder()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::shared_ptr<ReportFolder> ReportFolder::Open(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat s {};
    if (::fstat(descriptor, &s) != 0 || !S_ISDIR(s.st_mode)) {
        const int error = errno ? errno : ENOTDIR;
        ::close(descriptor);
        errno = error;
        return nullptr;
    }
    std::shared_ptr<ReportFolder> folder(new ReportFolder);
    folder->path_ = path;
    folder->descriptor_ = descriptor;
    folder->owner_ = s.st_uid;
    folder->mode_ = s.st_mode;
    return folder;
}

std::shared_ptr<ReportFolder> ReportFolder::OpenInside(const QString& name) const
{
    const QByteArray native = QFile::encodeName(name);
    if (!IsPlainName(native)) {
        errno = EINVAL;
        return nullptr;
    }
    // O_NOFOLLOW with O_PATH opens a link itself, which O_DIRECTORY refuses.
    const int descriptor = ::openat(descriptor_, native.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat s {};
    if (::fstat(descriptor, &s) != 0 || !S_ISDIR(s.st_mode)) {
        ::close(descriptor);
        errno = ENOTDIR;
        return nullptr;
    }
    std::shared_ptr<ReportFolder> folder(new ReportFolder);
    folder->path_ = filePath(name);
    folder->descriptor_ = descriptor;
    folder->owner_ = s.st_uid;
    folder->mode_ = s.st_mode;
    return folder;
}

bool ReportFolder::MakeInside(const QString& name) const
{
    const QByteArray native = QFile::encodeName(name);
    if (!IsPlainName(native)) {
        errno = EINVAL;
        return false;
    }
    const mode_t mode = mode_ & 07777;
    if (::mkdirat(descriptor_, native.constData(), mode) != 0)
        return errno == EEXIST && Entry(name) == FolderEntry::Folder;
    // mkdir() leaves out what the umask and the special bits take. Only the
    // program's own account writes here, so the name is still what was made.
    ::fchmodat(descriptor_, native.constData(), mode, 0);
    return true;
}

QString ReportFolder::filePath(const QString& name) const
{
    return path_.endsWith(u'/') ? QString(path_ + name) : QString(path_ + u'/' + name);
}

bool ReportFolder::OthersMayWrite() const
{
    return owner_ != ::geteuid() || (mode_ & (S_IWGRP | S_IWOTH)) != 0;
}

bool ReportFolder::OwnedLike(const ReportFolder& parent) const
{
    return owner_ == 0 || owner_ == parent.owner_;
}

QString ReportFolder::OwnerName() const
{
    if (const passwd* account = ::getpwuid(owner_))
        return QString::fromLocal8Bit(account->pw_name);
    return QString::number(owner_);
}

bool ReportFolder::Writable() const
{
    // The descriptor is O_PATH, which access checks take as the folder itself.
    return ::faccessat(descriptor_, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

FolderEntry ReportFolder::Entry(const QString& name) const
{
    struct stat s {};
    if (::fstatat(descriptor_, QFile::encodeName(name).constData(), &s, AT_SYMLINK_NOFOLLOW) != 0)
        // A name too long for the file system holds nothing; saving says why.
        return errno == ENOENT || errno == ENAMETOOLONG ? FolderEntry::None : FolderEntry::Other;
    return S_ISDIR(s.st_mode) ? FolderEntry::Folder : FolderEntry::Other;
}

bool ReportFolder::CreateTemporary(TemporaryReport& temp, ReportAccess access, bool named) const
{
    const mode_t mode = access == ReportAccess::Teachers ? 0640 : 0666;
    int descriptor = -1;
    if (!named) {
        descriptor = ::openat(descriptor_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // Other file systems (FAT sticks, SMB and NFS shares) cannot make a
        // file without a name; there it gets a hidden one.
        if (descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOTSUP)
            return false;
    }
    if (descriptor < 0) {
        for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
            temp.name = QStringLiteral(".kvizomat-%1.tmp").arg(RandomLetters());
            descriptor = ::openat(descriptor_, QFile::encodeName(temp.name).constData(),
                                  O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
            if (descriptor < 0 && errno != EEXIST) {
                temp.name.clear();
                return false;
            }
        }
        if (descriptor < 0) {
            temp.name.clear();
            return false;
        }
    }
    // The teachers read a report in the drop folder whatever the pupil's
    // umask took; it is never made wider than this.
    if (access == ReportAccess::Teachers)
        ::fchmod(descriptor, mode);
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const int error = errno;
        if (!temp.name.isEmpty())
            ::unlinkat(descriptor_, QFile::encodeName(temp.name).constData(), 0);
        temp.name.clear();
        ::close(descriptor);
        errno = error;
        return false;
    }
    temp.file = std::move(file);
    temp.descriptor = descriptor;
    return true;
}

bool ReportFolder::NameTemporary(TemporaryReport& temp, const QString& name) const
{
    const QByteArray target = QFile::encodeName(name);
    if (!IsPlainName(target)) {
        errno = EINVAL;
        return false;
    }
    if (temp.name.isEmpty()) {
        // The nameless file gets its first name; link() never replaces.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(temp.descriptor);
        if (::linkat(AT_FDCWD, self.constData(), descriptor_, target.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != ENOENT)
            return false;
        // Without /proc.
        return ::linkat(temp.descriptor, "", descriptor_, target.constData(), AT_EMPTY_PATH) == 0;
    }
    const QByteArray source = QFile::encodeName(temp.name);
    if (::renameat2(descriptor_, source.constData(), descriptor_, target.constData(), RENAME_NOREPLACE) == 0) {
        temp.name.clear();
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without a rename that refuses to replace: a second name,
    // then the temporary one goes.
    if (::linkat(descriptor_, source.constData(), descriptor_, target.constData(), 0) == 0) {
        ::unlinkat(descriptor_, source.constData(), 0);
        temp.name.clear();
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP)
        return false;
    // Nor links (FAT, some shares): the name is checked just before.
    if (Entry(name) != FolderEntry::None) {
        errno = EEXIST;
        return false;
    }
    if (::renameat(descriptor_, source.constData(), descriptor_, target.constData()) != 0)
        return false;
    temp.name.clear();
    return true;
}

void ReportFolder::DiscardTemporary(TemporaryReport& temp) const
{
    const int error = errno;
    if (temp.file)
        temp.file->close();
    temp.file.reset();
    if (temp.descriptor >= 0)
        ::close(temp.descriptor);
    temp.descriptor = -1;
    if (!temp.name.isEmpty())
        ::unlinkat(descriptor_, QFile::encodeName(temp.name).constData(), 0);
    temp.name.clear();
    errno = error;
}

bool ReportFolder::Sync() const
{
    const int descriptor = Reopen(descriptor_, O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return false;
    int result = ::fsync(descriptor);
    const int error = errno;
    ::close(descriptor);
    if (result != 0 && (error == EINVAL || error == ENOTSUP || error == EROFS)) {
        // The file system cannot sync a folder; the rename is as durable as it gets.
        result = 0;
    }
    errno = error;
    return result == 0;
}

bool ReportFolder::SyncFileSystem(const TemporaryReport& temp) const
{
    if (temp.descriptor < 0) {
        errno = EBADF;
        return false;
    }
    return ::syncfs(temp.descriptor) == 0;
}

bool ReportFolder::Remove(const QString& name) const
{
    return ::unlinkat(descriptor_, QFile::encodeName(name).constData(), 0) == 0;
}

}  // namespace kvizomat
