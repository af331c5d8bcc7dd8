// SPDX-License-Identifier: GPL-3.0-or-later
// A file's page words into a record, filed under the file and its folder's
// class; a class's files read one after another in the reader's process.
#include "ReportReader.h"

#include "reader/page/ExerciseCheck.h"
#include "reader/page/ReportPageParser.h"
#include "ReaderProcess.h"

#include "sheet/PupilClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvizomat::reader {

// Turns the words taken from a report PDF into a checked record, or into the reason there is none.
// The in-memory, single-file and whole-class paths all pass through ReadExtraction, which holds
// the checks. They differ in where the words come from: this process for ReadReportBytes and
// ReadReportFile, one ReaderProcess shared by the whole list for ReadReports. FileRecord then adds
// what only the path can tell. SearchFolders starts a ReaderProcess of its own.
QString LaterThanFileReason()
{
    return QStringLiteral("datum reševanja je poznejši od časa, ko je bila datoteka shranjena");
}

ReportReading ReadExtraction(PageExtraction extraction)
{
    // A reason from the extraction goes back unchanged, and its words are not parsed.
    if (!extraction.reason.isEmpty())
        return {std::nullopt, extraction.reason};
    PageReading reading = ParseReportPage(extraction.words);
    if (!reading.record)
        return {std::nullopt, reading.reason};
    ReportRecord& r = *reading.record;
    // Every verdict read whole, yet the exercises above them not: the page
    // was not laid out by the pupil's program.
    if (r.operations && !r.exercises)
        return {std::nullopt, InconsistentReason()};
    if (const QString wrong = CheckExercises(r); !wrong.isEmpty())
        return {std::nullopt, wrong};
    // A report is written when it is solved; a day's slack for a computer
    // whose clock is off.
    constexpr qint64 kClockSlackMs = 24 * 60 * 60 * 1000;
    // A modifiedMs of 0 or an invalid date skips this check. For a file last written on the 5th at
    // 10:00, a date up to the 6th at 10:00 passes, and one millisecond more is refused.
    if (extraction.modifiedMs != 0 && r.when.isValid()
        && r.when.toMSecsSinceEpoch() > extraction.modifiedMs + kClockSlackMs)
        return {std::nullopt, LaterThanFileReason()};
    // r refers into reading.record, so the owner must be set before the record is moved out below.
    r.owner = extraction.owner;
    return {std::move(reading.record), {}};
}

ReportReading ReadReportBytes(const QByteArray& bytes)
{
    return ReadExtraction(ExtractPageWords(bytes));
}

void FileRecord(ReportRecord& record, const QString& path, const QString& shownPath)
{
    record.file = shownPath;
    if (!record.className.isEmpty())
        return;
    // The last folder of the absolute path: /reports/x/1.pdf gives "x". classFolder is set only if
    // ClassFromFolder makes a class of that name.
    const QString folder = QFileInfo(QDir::cleanPath(QFileInfo(path).absolutePath())).fileName();
    record.className = ClassFromFolder(folder);
    if (!record.className.isEmpty())
        record.classFolder = folder;
}

ReportReading ReadReportFile(const QString& path, const QString& shownPath)
{
    ReportReading reading = ReadExtraction(ExtractFileWords(QFile::encodeName(path)));
    if (reading.record)
        FileRecord(*reading.record, path, shownPath);
    return reading;
}

ClassReading ReadReports(const std::vector<ReportSource>& files, const std::function<bool(int done)>& progress,
                         const ReadingCancel* cancel)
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
        // The native bytes come first, since a file name that does not survive decoding to a
        // QString could not be found again from path.
        std::optional<PageExtraction> extraction = reader.Extract(
            source.native.isEmpty() ? QFile::encodeName(source.path) : source.native);
        // No extraction at all means the reading was cancelled; a file that merely failed comes
        // back with a reason. What was read before stays in out.
        if (!extraction) {
            out.cancelled = true;
            break;
        }
        ReportReading reading = ReadExtraction(std::move(*extraction));
        if (reading.record) {
            FileRecord(*reading.record, source.path, source.shownPath);
            out.records.push_back(std::move(*reading.record));
        } else if (reading.reason == OverviewExportReason()) {
            out.exports.push_back({source.shownPath, reading.reason});
        } else {
            out.skipped.push_back({source.shownPath, reading.reason});
        }
        // Skipped files and exports count too, so done reaches files.size() when nothing stops the
        // loop.
        ++done;
        if (progress && !progress(done)) {
            out.cancelled = true;
            break;
        }
    }
    return out;
}

std::optional<FolderSearch> SearchFolders(const QStringList& folders, const ReadingCancel* cancel)
{
    ReaderProcess reader(ReaderLimitsFromEnvironment(), cancel);
    return reader.Search(folders);
}

}  // namespace kvizomat::reader
