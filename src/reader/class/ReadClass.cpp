// SPDX-License-Identifier: GPL-3.0-or-later
// A class read from the files its folders hold, as the teacher is shown it.
#include "ReadClass.h"

#include "ClassSummary.h"
#include "SchoolScale.h"
#include "reader/page/ShownName.h"

#include <QFile>

namespace kvizomat::reader {

QString NoReportsReason()
{
    return QStringLiteral("V mapi ni poročil");
}

ClassReading ReadClass(const FolderSearch& search, const std::function<bool(int done)>& progress,
                       const ReadingCancel* cancel, const std::optional<GradingScale>& schoolScale)
{
    ClassReading reading = ReadReports(search.files, progress, cancel);
    // A cancelled reading goes back as ReadReports left it: its records are not merged, named,
    // marked or sorted, and the search's own skipped entries are not added.
    if (reading.cancelled)
        return reading;
    std::vector<SkippedFile> skipped;
    skipped.reserve(search.unreadableFolders.size() + search.skipped.size() + reading.skipped.size());
    const QString folderReason = search.failure.isEmpty()
                                     ? QStringLiteral("mape ni mogoče prebrati")
                                     : QStringLiteral("mape ni mogoče prebrati: ") + search.failure;
    for (const QString& folder : search.unreadableFolders)
        skipped.push_back({ShownName(QFile::encodeName(folder)), folderReason});
    skipped.insert(skipped.end(), search.skipped.begin(), search.skipped.end());
    skipped.insert(skipped.end(), reading.skipped.begin(), reading.skipped.end());
    reading.skipped = std::move(skipped);
    reading.skippedFolders = search.skippedFolders + static_cast<int>(search.unreadableFolders.size());
    // A folder that could not be read keeps this false, since it may hold reports nobody saw.
    // Entries in search.skipped do not affect it.
    reading.nothingFound = search.files.empty() && search.unreadableFolders.isEmpty();
    reading.sameFiles = search.sameFiles;
    // Adds the files the search already found to be the same to the copies merged here. Merging
    // comes first, so the steps below see one record for each group of copies.
    reading.copies = MergeCopies(reading.records) + static_cast<int>(reading.sameFiles.size());
    NamePupils(reading.records);
    MarkHandIns(reading.records);
    MarkOtherScales(reading.records, schoolScale);
    // Sorting has to follow NamePupils, because it orders the records by the name their row shows,
    // and that step can change it.
    SortByName(reading.records);
    return reading;
}

}  // namespace kvizomat::reader
