// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files through poppler: the cheap refusals first, then the words of the
// one page with their boxes, handed to the page reading.
#include "ReportReader.h"

#include "PageWords.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>
#include <mutex>

namespace kvizomat::overview {

namespace {

QString TooLargeReason() { return QStringLiteral("datoteka je večja od 1 MiB"); }
QString UnreadableReason() { return QStringLiteral("datoteke ni mogoče prebrati"); }
QString DamagedReason() { return QStringLiteral("datoteka je poškodovana ali ni PDF"); }
QString EncryptedReason() { return QStringLiteral("PDF je šifriran"); }
QString PagesReason() { return QStringLiteral("PDF nima natanko ene strani"); }

// poppler reports what it stumbles over in damaged files on standard error;
// here every such file gets one line of its own, so its chatter is dropped.
void QuietPoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

bool LooksEncrypted(const QByteArray& bytes)
{
    return bytes.contains("/Encrypt");
}

// poppler's text is UTF-16 already: taken over as it is, with no detour
// through UTF-8 for each of a page's few hundred words.
QString FromUstring(const poppler::ustring& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                              static_cast<qsizetype>(text.size()));
}

}  // namespace

ReportReading ReadReportBytes(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReportBytes)
        return {std::nullopt, TooLargeReason()};
    if (!bytes.startsWith("%PDF-"))
        return {std::nullopt, DamagedReason()};
    QuietPoppler();
    const std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.constData(), static_cast<int>(bytes.size())));
    if (!doc)
        return {std::nullopt, LooksEncrypted(bytes) ? EncryptedReason() : DamagedReason()};
    // The pupil's program never encrypts, so even a PDF that opens without a
    // password is not one of its reports.
    if (doc->is_locked() || doc->is_encrypted())
        return {std::nullopt, EncryptedReason()};
    if (doc->pages() != 1)
        return {std::nullopt, PagesReason()};

    const std::unique_ptr<poppler::page> page(doc->create_page(0));
    if (!page)
        return {std::nullopt, DamagedReason()};
    constexpr double kMmPerPoint = 25.4 / 72.0;
    std::vector<PageWord> words;
    for (const poppler::text_box& box : page->text_list()) {
        const poppler::rectf r = box.bbox();
        words.push_back({FromUstring(box.text()), r.left() * kMmPerPoint, r.top() * kMmPerPoint,
                         r.right() * kMmPerPoint, r.bottom() * kMmPerPoint});
    }
    PageReading reading = ReadReportPage(words);
    return {std::move(reading.record), reading.reason};
}

ReportReading ReadReportFile(const QString& path, const QString& shownPath)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, UnreadableReason()};
    // Refused by its size before a byte of it is read.
    if (file.size() > kMaxReportBytes)
        return {std::nullopt, TooLargeReason()};
    const QByteArray bytes = file.read(kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, UnreadableReason()};
    ReportReading reading = ReadReportBytes(bytes);
    if (reading.record)
        reading.record->file = shownPath;
    return reading;
}

FolderSearch FindReports(const QStringList& folders)
{
    FolderSearch search;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isReadable() || !QDir(folder).isReadable()) {
            search.unreadableFolders << folder;
            continue;
        }
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        const QDir base(info.absoluteFilePath());
        std::vector<ReportSource> found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                continue;
            const QFileInfo file(path);
            const QString canonical = file.canonicalFilePath();
            const QString key = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            found.push_back({path, prefix + base.relativeFilePath(file.absoluteFilePath())});
        }
        std::sort(found.begin(), found.end(),
                  [](const ReportSource& a, const ReportSource& b) { return a.shownPath < b.shownPath; });
        search.files.insert(search.files.end(), found.begin(), found.end());
    }
    return search;
}

ClassReading ReadReports(const std::vector<ReportSource>& files,
                         const std::function<bool(int done)>& progress)
{
    ClassReading out;
    int done = 0;
    for (const ReportSource& source : files) {
        ReportReading reading = ReadReportFile(source.path, source.shownPath);
        if (reading.record)
            out.records.push_back(std::move(*reading.record));
        else
            out.skipped.push_back({source.shownPath, reading.reason});
        ++done;
        if (progress && !progress(done)) {
            out.cancelled = true;
            break;
        }
    }
    return out;
}

}  // namespace kvizomat::overview
