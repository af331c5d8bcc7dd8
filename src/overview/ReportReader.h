// SPDX-License-Identifier: GPL-3.0-or-later
// Reading saved reports back: one PDF file gives a record or the reason it
// was left out. Files that cannot be a report are refused before any text is
// extracted: too large, more or fewer than one page, encrypted.
#pragma once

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

// The record's file is left empty.
ReportReading ReadReportBytes(const QByteArray& bytes);

// Reads the file at path; the record's file is shownPath.
ReportReading ReadReportFile(const QString& path, const QString& shownPath);

// One file to read: where it is, and how the teacher named it (the folder as
// given plus the path below it).
struct ReportSource {
    QString path;
    QString shownPath;
};

struct FolderSearch {
    std::vector<ReportSource> files;  // every *.pdf, in a stable order
    QStringList unreadableFolders;    // named folders that could not be read
};

// Every *.pdf file in the folders and all their subfolders; a file reached
// twice (a folder named twice, or inside another named folder) is read once.
FolderSearch FindReports(const QStringList& folders);

// The files read one after another. progress is told after each file and may
// return false to stop early.
struct ClassReading {
    std::vector<ReportRecord> records;
    std::vector<SkippedFile> skipped;
    bool cancelled = false;
};
ClassReading ReadReports(const std::vector<ReportSource>& files,
                         const std::function<bool(int done)>& progress = {});

}  // namespace kvizomat::overview
