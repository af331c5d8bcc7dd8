// SPDX-License-Identifier: GPL-3.0-or-later
// Reading saved reports back: one PDF file gives a record or the reason it
// was left out. Files that cannot be a report are refused before any text is
// extracted: too large, more or fewer than one page, encrypted. Many readings
// run in a worker process under limits (ReaderWorker.h), so a file built to
// take gigabytes or minutes costs the overview no more than its limits.
#pragma once

#include "PageWords.h"
#include "ReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kvizomat::overview {

// A report is a few kilobytes; anything over this is something else.
constexpr qint64 kMaxReportBytes = 1024 * 1024;

struct ReportReading {
    std::optional<ReportRecord> record;
    QString reason;  // when record is empty
};

// What poppler finds on a file's one page: its words, or why the file was
// refused before any page step.
struct PageExtraction {
    std::vector<PageWord> words;
    QString reason;  // empty when words holds the page
};

// A page with more words than this is no report; stops a page of a million
// words from filling memory on either side of the worker's pipe.
constexpr std::size_t kMaxPageWords = 20000;

// poppler sets up its global tables (built-in fonts, encodings: about as
// much work as reading a report's page) when a document is opened and drops
// them when the last one is closed. A process reading one file after another
// calls this once, and they are set up once.
void KeepPopplerReady();

PageExtraction ExtractPageWords(const QByteArray& bytes);
// The file at the path's bytes: only a regular file, opened without blocking,
// so a FIFO or a device behind a link named ".pdf" is refused, not waited on.
PageExtraction ExtractFileWords(const QByteArray& nativePath);

// The page's words to a record or the reason.
ReportReading ReadExtraction(PageExtraction extraction);

// The record's file is left empty.
ReportReading ReadReportBytes(const QByteArray& bytes);

// Gives a record read from the file at path its file, shownPath, and, when
// its name holds no class, the class the folder holding it is named as.
void FileRecord(ReportRecord& record, const QString& path, const QString& shownPath);

// Reads the file at path in this process; the record is filed as FileRecord files it.
ReportReading ReadReportFile(const QString& path, const QString& shownPath);

// One file to read: where it is, and how the teacher named it (the folder as
// given plus the path below it).
struct ReportSource {
    QString path;
    QString shownPath;   // with bytes that are not UTF-8 and control characters escaped
    QByteArray native;   // the path's bytes as the file system has them; empty: path encoded
};

struct FolderSearch {
    std::vector<ReportSource> files;  // in a stable order
    QStringList unreadableFolders;    // named folders that could not be read
    // Why none of the named folders could be searched, when the search
    // itself failed (its process could not start or hit a limit).
    QString failure;
    // Entries below the named folders that could not be listed or looked at
    // (folders, links that lead nowhere or in a loop, FIFOs, sockets and
    // devices named ".pdf"), each with its reason.
    std::vector<SkippedFile> skipped;
    int skippedFolders = 0;           // how many of those are folders
    // Further names of a file already found (a hard or symbolic link to it),
    // each with SameFileReason.
    std::vector<SkippedFile> sameFiles;
};

// Every regular file named *.pdf, or starting with "%PDF-" whatever its name,
// in the folders and all their subfolders, links followed; a folder reached
// twice (named twice, inside another named folder, through a link) is read
// once, and a file reached twice is read once and named in sameFiles. The
// pupil's program's leftover temporary files are passed over. cancelled,
// when given, is asked between entries; beforeListing, when given, is called
// with each folder's path before it is listed.
FolderSearch FindReports(const QStringList& folders, const std::function<bool()>& cancelled = {},
                         const std::function<void(const QByteArray&)>& beforeListing = {});

// "ista datoteka kot »razred/Ana.pdf«": a second name of a file already found.
QString SameFileReason(const QString& firstFile);
// A file gone between the folder's listing and its reading.
QString VanishedReason();
// A PDF of the class overview that kvizomat-pregled saved itself.
QString OverviewExportReason();

// The reason given when the folders hold nothing that could be a report.
QString NoReportsReason();

// The files read one after another. progress is told after each file and may
// return false to stop early.
struct ClassReading {
    std::vector<ReportRecord> records;
    std::vector<SkippedFile> skipped;
    // The overview's own exports among the files, each with OverviewExportReason:
    // named apart from what was skipped.
    std::vector<SkippedFile> exports;
    bool cancelled = false;
    // Filled in by ReadClass, for the summary.
    int skippedFolders = 0;
    bool nothingFound = false;
    // Further names of a file already read (FolderSearch::sameFiles).
    std::vector<SkippedFile> sameFiles;
    int copies = 0;  // files merged into another record as its copies, and the further names
};
class ReadingCancel;
struct ReaderLimits;
// In a worker process under limits; cancel, when given, stops it at once,
// even in the middle of a file.
ClassReading ReadReports(const std::vector<ReportSource>& files,
                         const std::function<bool(int done)>& progress = {},
                         const ReadingCancel* cancel = nullptr);
ClassReading ReadReports(const std::vector<ReportSource>& files, const std::function<bool(int done)>& progress,
                         const ReadingCancel* cancel, const ReaderLimits& limits);

// The folders searched as FindReports does, in the reader's worker process,
// so that a folder whose listing never returns (a network share gone away)
// blocks no thread that cancel cannot free: cancel kills the worker at once
// and gives nothing. When the worker cannot search, every named folder is
// unreadable and failure says why.
std::optional<FolderSearch> SearchFolders(const QStringList& folders, const ReadingCancel* cancel = nullptr);

// The files a search found, read as ReadReports reads them, and put together
// for the teacher: one list of what was skipped (the named folders that could
// not be read, then the walk's entries, then the files), copies of one report
// merged into one record, each pupil named as their latest report names them,
// the records in name order, each graded under another scale than the
// school's marked (schoolScale: nullopt where the school set none). The window
// and the command line both read a class this way.
ClassReading ReadClass(const FolderSearch& search, const std::function<bool(int done)>& progress = {},
                       const ReadingCancel* cancel = nullptr,
                       const std::optional<GradingScale>& schoolScale = std::nullopt);

}  // namespace kvizomat::overview
