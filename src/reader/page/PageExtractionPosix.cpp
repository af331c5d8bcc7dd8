// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a report's file on POSIX: by the path's bytes, never blocking, and
// only a regular file; its owner and time are those of what was opened.
#include "PageExtraction.h"
#include "PageExtractionPlatform.h"
#include "PageExtractionPosix.h"

#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvizomat::reader {

namespace {

// Why a file the walk found could not be opened.
QString OpenFailedReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return refusal::NoPermission();
    case ENOENT:
        return VanishedReason();
    default:
        return refusal::Unreadable();
    }
}

}  // namespace

QString AccountName(unsigned int uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

PageExtraction ExtractFileWords(const QByteArray& nativePath)
{
    // Without blocking: opening a FIFO for reading would otherwise wait for
    // a writer that never comes.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return RefusedExtraction(OpenFailedReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return RefusedExtraction(refusal::NotRegular());
    }
    // Refused by its size before a byte of it is read.
    if (st.st_size > kMaxReportBytes) {
        ::close(fd);
        return RefusedExtraction(refusal::TooLarge());
    }
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, '\0');
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return RefusedExtraction(error == EACCES || error == EPERM ? refusal::NoPermission()
                                                                       : refusal::Unreadable());
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    PageExtraction extraction = ExtractPageWords(bytes);
    extraction.owner = AccountName(st.st_uid);
    extraction.modifiedMs = qint64{st.st_mtim.tv_sec} * 1000 + st.st_mtim.tv_nsec / 1000000;
    return extraction;
}

}  // namespace kvizomat::reader
