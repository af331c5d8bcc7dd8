// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files: the cheap refusals first, then the words of the one page with
// their boxes (PdfText.h).
#include "PageExtraction.h"

#include "PdfText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
        return {{}, TooLargeReason()};
    if (bytes.isEmpty())
        return {{}, EmptyReason()};
    if (!bytes.startsWith("%PDF-"))
        return {{}, DamagedReason()};
    PageExtraction extraction;
    switch (pdftext::ReadWords(bytes, kMaxPageWords, extraction.words)) {
    case pdftext::Outcome::Damaged: return {{}, DamagedReason()};
    // The pupil's program never encrypts, so even a PDF that opens without a
    // password is not one of its reports.
    case pdftext::Outcome::Encrypted: return {{}, EncryptedReason()};
    case pdftext::Outcome::OverviewExport: return {{}, OverviewExportReason()};
    case pdftext::Outcome::NotOnePage: return {{}, PagesReason()};
    case pdftext::Outcome::TooManyWords: return {{}, NotAReportReason()};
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
        return {{}, VanishedReason()};
    if (!info.isFile())
        return {{}, NotRegularReason()};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.error() == QFileDevice::PermissionsError ? NoPermissionReason() : UnreadableReason()};
    if (file.size() > kMaxReportBytes)
        return {{}, TooLargeReason()};
    const QByteArray bytes = file.read(kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, UnreadableReason()};
    return ExtractPageWords(bytes);
#else
    // Without blocking: opening a FIFO for reading would otherwise wait for
    // a writer that never comes.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {{}, OpenFailedReason(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, NotRegularReason()};
    }
    // Refused by its size before a byte of it is read.
    if (st.st_size > kMaxReportBytes) {
        ::close(fd);
        return {{}, TooLargeReason()};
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
            return {{}, error == EACCES || error == EPERM ? NoPermissionReason() : UnreadableReason()};
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    return ExtractPageWords(bytes);
#endif
}

}  // namespace kvizomat::reader
