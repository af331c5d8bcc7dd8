// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files through poppler: the cheap refusals first, then the words of the
// one page with their boxes, handed to the page reading.
#include "ReportReader.h"

#include "PageWords.h"
#include "ReaderWorker.h"

#include <QFile>
#include <QFileInfo>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <cerrno>
#include <memory>
#include <mutex>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kvizomat::overview {

namespace {

QString TooLargeReason() { return QStringLiteral("datoteka je večja od 1 MiB"); }
QString UnreadableReason() { return QStringLiteral("datoteke ni mogoče prebrati"); }
QString DamagedReason() { return QStringLiteral("datoteka je poškodovana ali ni PDF"); }
QString EncryptedReason() { return QStringLiteral("PDF je šifriran"); }
QString PagesReason() { return QStringLiteral("PDF nima natanko ene strani"); }
QString NotRegularReason() { return QStringLiteral("ni navadna datoteka"); }

// poppler reports what it stumbles over in damaged files on standard error;
// here every such file gets one line of its own, so its chatter is dropped.
void QuietPoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// poppler's text is UTF-16 already: taken over as it is, with no detour
// through UTF-8 for each of a page's few hundred words.
QString FromUstring(const poppler::ustring& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace

void KeepPopplerReady()
{
    // Holds no pages, so poppler rebuilds its cross-reference table and keeps
    // nothing of the file but the open document.
    static const char kEmpty[] = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                 "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
    QuietPoppler();
    static const std::unique_ptr<poppler::document> held(
        poppler::document::load_from_raw_data(kEmpty, static_cast<int>(sizeof kEmpty - 1)));
}

PageExtraction ExtractPageWords(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReportBytes)
        return {{}, TooLargeReason()};
    if (!bytes.startsWith("%PDF-"))
        return {{}, DamagedReason()};
    QuietPoppler();
    const std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.constData(), static_cast<int>(bytes.size())));
    // poppler gives a locked document for a password it lacks, so a file it
    // cannot open at all is damaged, whatever words it holds.
    if (!doc)
        return {{}, DamagedReason()};
    // The pupil's program never encrypts, so even a PDF that opens without a
    // password is not one of its reports.
    if (doc->is_locked() || doc->is_encrypted())
        return {{}, EncryptedReason()};
    if (doc->pages() != 1)
        return {{}, PagesReason()};

    const std::unique_ptr<poppler::page> page(doc->create_page(0));
    if (!page)
        return {{}, DamagedReason()};
    constexpr double kMmPerPoint = 25.4 / 72.0;
    const std::vector<poppler::text_box> boxes = page->text_list();
    if (boxes.size() > kMaxPageWords)
        return {{}, NotAReportReason()};
    PageExtraction extraction;
    extraction.words.reserve(boxes.size());
    for (const poppler::text_box& box : boxes) {
        const poppler::rectf r = box.bbox();
        extraction.words.push_back({FromUstring(box.text()), r.left() * kMmPerPoint, r.top() * kMmPerPoint,
                                    r.right() * kMmPerPoint, r.bottom() * kMmPerPoint});
    }
    return extraction;
}

PageExtraction ExtractFileWords(const QByteArray& nativePath)
{
#if defined(_WIN32)
    QFile file(QFile::decodeName(nativePath));
    if (!QFileInfo(file.fileName()).isFile())
        return {{}, NotRegularReason()};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, UnreadableReason()};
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
        return {{}, UnreadableReason()};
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
            ::close(fd);
            return {{}, UnreadableReason()};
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

ReportReading ReadExtraction(PageExtraction extraction)
{
    if (!extraction.reason.isEmpty())
        return {std::nullopt, extraction.reason};
    PageReading reading = ReadReportPage(extraction.words);
    return {std::move(reading.record), reading.reason};
}

ReportReading ReadReportBytes(const QByteArray& bytes)
{
    return ReadExtraction(ExtractPageWords(bytes));
}

ReportReading ReadReportFile(const QString& path, const QString& shownPath)
{
    ReportReading reading = ReadExtraction(ExtractFileWords(QFile::encodeName(path)));
    if (reading.record)
        reading.record->file = shownPath;
    return reading;
}

QString NoReportsReason()
{
    return QStringLiteral("V mapi ni poročil");
}

ClassReading ReadReports(const std::vector<ReportSource>& files,
                         const std::function<bool(int done)>& progress, const ReadingCancel* cancel)
{
    return ReadReports(files, progress, cancel, ReaderLimitsFromEnvironment());
}

ClassReading ReadReports(const std::vector<ReportSource>& files, const std::function<bool(int done)>& progress,
                         const ReadingCancel* cancel, const ReaderLimits& limits)
{
    ClassReading out;
    ReaderProcess reader(limits, cancel);
    int done = 0;
    for (const ReportSource& source : files) {
        std::optional<PageExtraction> extraction =
            reader.Extract(source.native.isEmpty() ? QFile::encodeName(source.path) : source.native);
        if (!extraction) {
            out.cancelled = true;
            break;
        }
        ReportReading reading = ReadExtraction(std::move(*extraction));
        if (reading.record) {
            reading.record->file = source.shownPath;
            out.records.push_back(std::move(*reading.record));
        } else {
            out.skipped.push_back({source.shownPath, reading.reason});
        }
        ++done;
        if (progress && !progress(done)) {
            out.cancelled = true;
            break;
        }
    }
    return out;
}

}  // namespace kvizomat::overview
