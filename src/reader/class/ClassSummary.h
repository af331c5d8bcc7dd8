// SPDX-License-Identifier: GPL-3.0-or-later
// The class at a glance: the records in Slovenian name order, the average
// percentage, how many pupils got each grade, and the CSV a Slovenian
// spreadsheet opens as it is.
#pragma once

#include "reader/page/ReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kvizomat::reader {

// Slovenian alphabetical order (č after c, š after s, ž after z), ignoring
// case; pupils of the same name stay in the order of their files. Records
// sort by the name their row shows.
int CompareNames(const QString& a, const QString& b);
void SortByName(std::vector<ReportRecord>& records);

// Who a report is by, for telling pupils apart: the name without its class,
// ignoring case, extra blanks and the marks of č, š, ž, ć and đ (the pupils
// are told to type c, s, z when they cannot), and the class as the class
// column writes it. "Luka Zupančič 5a" and "luka  zupancic 5.a" are one
// pupil of 5.a.
QString PupilKey(const ReportRecord& record);

// Files that hold one and the same report (the same pupil, the same figures,
// the same date and time to the second: a copy, a re-saved or linearized
// file) are one attempt. Of each such group one record stays, the file
// nearest the top of the folders, and lists the others as its copies.
// Returns how many copies were taken out.
int MergeCopies(std::vector<ReportRecord>& records);

// "kopija poročila »5a/Ana.pdf«": why a copy is not counted again.
QString CopyReason(const QString& originalFile);
// "kopij: 5, vsako poročilo je šteto enkrat"
QString CopiesCounted(int copies);

// For each record, whether it is its pupil's latest attempt (pupils told
// apart by PupilKey); reports whose date cannot be read count as older than
// any that can.
std::vector<bool> LatestAttempts(const std::vector<ReportRecord>& records);

// Gives every record the name its pupil's latest report writes (pupilName),
// so that all of one pupil's rows show one name.
void NamePupils(std::vector<ReportRecord>& records);

// Whether the records' files belong to more than one account.
bool SeveralOwners(const std::vector<ReportRecord>& records);

// Marks each record of a pupil (PupilKey) whose reports come from more than
// one account, and each record of an account that handed in under more than
// one pupil's name. The owner is set by the system, so a report forged
// under a classmate's name shows up here. Where every file has one owner
// (a folder one account filled) there is nothing to tell, and nothing is
// marked. Records without an owner take no part.
void MarkHandIns(std::vector<ReportRecord>& records);

// "   Učencev z več računi: 2   Računov z več učenci: 1" for the summary
// line: how many pupils and accounts of the records are marked; empty when none.
QString HandInCounts(const std::vector<const ReportRecord*>& records);

// "15 učencev, 17 poročil", with the Slovenian forms for 1, 2, 3 and 4.
QString PupilsAndReports(int pupils, int reports);

struct ClassStats {
    int reports = 0;
    double averagePercent = 0;         // 0 when there are no reports
    std::array<int, 5> gradeCounts{};  // [0] is grade 1, [4] is grade 5
    // The points of the reports whose exercises were read, by Operation.
    std::array<OperationPoints, kOperationCount> operations{};
};
ClassStats Summarise(const std::vector<ReportRecord>& records);
ClassStats Summarise(const std::vector<const ReportRecord*>& records);

// The share of possible points earned, in percent; empty when nothing was possible.
std::optional<double> Share(const ExercisePoints& points);

// The columns' headings (RecordColumns.h), in order.
QStringList CsvHeader();
// One row's fields, in the order of the header.
QStringList CsvFields(const ReportRecord& record);
// UTF-8 with a byte-order mark, ";" between fields, one header row, CR LF
// line ends; a field is quoted when it holds ";", a quote or a line break.
QByteArray CsvBytes(const std::vector<ReportRecord>& records);
QByteArray CsvBytes(const std::vector<const ReportRecord*>& records);
// The same, with a row after the reports for each pupil of the class list
// who has not handed in: the name, the class and "ni oddal" in the class
// list's column, the figures empty.
QByteArray CsvBytes(const std::vector<const ReportRecord*>& records, const QStringList& missingNames,
                    const QStringList& missingClasses);

}  // namespace kvizomat::reader
