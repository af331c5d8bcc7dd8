// SPDX-License-Identifier: GPL-3.0-or-later
// Reading saved reports back: one PDF file gives a record or the reason it
// was left out. The files of a class are read in a worker process under
// limits (ReaderProcess.h), and so are the folders searched.
#pragma once

#include "FolderWalk.h"
#include "reader/page/PageExtraction.h"
#include "ReaderLimits.h"
#include "reader/page/ReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kvizomat::reader {

class ReadingCancel;

struct ReportReading {
    std::optional<ReportRecord> record;
    QString reason;  // when record is empty
};

// The page's words to a record or the reason. Beyond what the page says of
// itself, each exercise is worked out and graded again, and a date of
// solving later than the file was last written is refused.
ReportReading ReadExtraction(PageExtraction extraction);

// "datum reševanja je poznejši od časa, ko je bila datoteka shranjena"
QString LaterThanFileReason();

// The record's file is left empty.
ReportReading ReadReportBytes(const QByteArray& bytes);

// Gives a record read from the file at path its file, shownPath, and, when
// its name holds no class, the class the folder holding it is named as.
void FileRecord(ReportRecord& record, const QString& path, const QString& shownPath);

// Reads the file at path in this process; the record is filed as FileRecord files it.
ReportReading ReadReportFile(const QString& path, const QString& shownPath);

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
// In a worker process under limits; cancel, when given, stops it at once,
// even in the middle of a file.
ClassReading ReadReports(const std::vector<ReportSource>& files, const std::function<bool(int done)>& progress = {},
                         const ReadingCancel* cancel = nullptr);
ClassReading ReadReports(const std::vector<ReportSource>& files, const std::function<bool(int done)>& progress,
                         const ReadingCancel* cancel, const ReaderLimits& limits);

// The folders searched as FindReports does, in the reader's worker process,
// so that a folder whose listing never returns (a network share gone away)
// blocks no thread that cancel cannot free: cancel kills the worker at once
// and gives nothing. When the worker cannot search, every named folder is
// unreadable and failure says why.
std::optional<FolderSearch> SearchFolders(const QStringList& folders, const ReadingCancel* cancel = nullptr);

}  // namespace kvizomat::reader
