// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files: the cheap refusals first, then the words of the one page with
// their boxes (PdfText.h).
#include "PageExtraction.h"

#include "PdfText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#if !defined(_WIN32)
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(_WIN32)
// Qt looks up a file's owner on NTFS only while this is above zero.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace kvizomat::reader {

namespace {

QString TooLargeReason() { return QStringLiteral("datoteka je večja od 1 MiB"); }
QString UnreadableReason() { return QStringLiteral("datoteke ni mogoče prebrati"); }
QString NoPermissionReason() { return QStringLiteral("datoteke ni mogoče prebrati: ni dovoljenja za branje"); }
QString EmptyReason() { return QStringLiteral("prazna datoteka"); }
QString DamagedReason() { return QStringLiteral("datoteka je poškodovana ali ni PDF"); }
QString EncryptedReason() { return QStringLiteral("PDF je šifriran"); }
QString PagesReason() { return QStringLiteral("PDF nima natanko ene strani"); }
QString NotRegularReason() { return QStringLiteral("ni navadna datoteka"); }

#if !defined(_WIN32)
// Why a file the walk found could not be opened.
QString OpenFailedReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return NoPermissionReason();
    case ENOENT: return VanishedReason();
    default: return UnreadableReason();
    }
}
#endif

}  // namespace

#if !defined(_WIN32)
QString AccountName(unsigned int uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}
#endif

QString VanishedReason()
{
    return QStringLiteral("datoteka je med branjem izginila");
}

QString OverviewExportReason()
{
    return QStringLiteral("pregled razreda, ki ga je shranil kvizomat-pregled");
}

void KeepPopplerReady()
{
    pdftext::KeepReady();
}

PageExtraction ExtractPageWords(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReportBytes)
        return RefusedExtraction(TooLargeReason());
    if (bytes.isEmpty())
        return RefusedExtraction(EmptyReason());
    if (!bytes.startsWith("%PDF-"))
        return RefusedExtraction(DamagedReason());
    PageExtraction extraction;
    switch (pdftext::ReadWords(bytes, kMaxPageWords, extraction.words)) {
    case pdftext::Outcome::Damaged: return RefusedExtraction(DamagedReason());
    // The pupil's program never encrypts, so even a PDF that opens without a
    // password is not one of its reports.
    case pdftext::Outcome::Encrypted: return RefusedExtraction(EncryptedReason());
    case pdftext::Outcome::OverviewExport: return RefusedExtraction(OverviewExportReason());
    case pdftext::Outcome::NotOnePage: return RefusedExtraction(PagesReason());
    case pdftext::Outcome::TooManyWords: return RefusedExtraction(NotAReportReason());
    case pdftext::Outcome::Words: break;
    }
    constexpr double kMmPerPoint = 25.4 / 72.0;
    for (PageWord& w : extraction.words) {
        w.left *= kMmPerPoint;
        w.top *= kMmPerPoint;
        w.right *= kMmPerPoint;
        w.bottom *= kMmPerPoint;
    }
    return extraction;
}

PageExtraction ExtractFileWords(const QByteArray& nativePath)
{
#if defined(_WIN32)
    QFile file(QFile::decodeName(nativePath));
    // A file gone since the folder was listed cannot be read, as on POSIX;
    // only one that is there and no file (a folder) is not a regular file.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return RefusedExtraction(VanishedReason());
    if (!info.isFile())
        return RefusedExtraction(NotRegularReason());
    if (!file.open(QIODevice::ReadOnly))
        return RefusedExtraction(file.error() == QFileDevice::PermissionsError ? NoPermissionReason() : UnreadableReason());
    if (file.size() > kMaxReportBytes)
        return RefusedExtraction(TooLargeReason());
    const QByteArray bytes = file.read(kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return RefusedExtraction(UnreadableReason());
    PageExtraction extraction = ExtractPageWords(bytes);
    ++qt_ntfs_permission_lookup;
    extraction.owner = QFileInfo(file.fileName()).owner();
    --qt_ntfs_permission_lookup;
    extraction.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    return extraction;
#else
    // Without blocking: opening a FIFO for reading would otherwise wait for
    // a writer that never comes.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return RefusedExtraction(OpenFailedReason(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return RefusedExtraction(NotRegularReason());
    }
    // Refused by its size before a byte of it is read.
    if (st.st_size > kMaxReportBytes) {
        ::close(fd);
        return RefusedExtraction(TooLargeReason());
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
            return RefusedExtraction(error == EACCES || error == EPERM ? NoPermissionReason() : UnreadableReason());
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
#endif
}

}  // namespace kvizomat::reader
