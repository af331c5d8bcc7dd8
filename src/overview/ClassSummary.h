// SPDX-License-Identifier: GPL-3.0-or-later
// The class at a glance: the records in Slovenian name order, the average
// percentage, how many pupils got each grade, and the CSV a Slovenian
// spreadsheet opens as it is.
#pragma once

#include "ReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kvizomat::overview {

// Slovenian alphabetical order (č after c, š after s, ž after z), ignoring
// case; pupils of the same name stay in the order of their files.
int CompareNames(const QString& a, const QString& b);
void SortByName(std::vector<ReportRecord>& records);

struct ClassStats {
    int reports = 0;
    double averagePercent = 0;          // 0 when there are no reports
    std::array<int, 5> gradeCounts{};   // [0] is grade 1, [4] is grade 5
};
ClassStats Summarise(const std::vector<ReportRecord>& records);

// A figure with two decimals and a decimal comma ("75,55").
QString CommaFixed2(double value);

// The columns, in order.
QStringList CsvHeader();
// One row's fields, in the order of the header.
QStringList CsvFields(const ReportRecord& record);
// UTF-8 with a byte-order mark, ";" between fields, one header row, CR LF
// line ends; a field is quoted when it holds ";", a quote or a line break.
QByteArray CsvBytes(const std::vector<ReportRecord>& records);

}  // namespace kvizomat::overview
