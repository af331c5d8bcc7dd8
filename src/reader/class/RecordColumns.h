// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview's columns, each in one place: its heading, its text in
// the CSV and in the window, how it sorts and how it is aligned. The CSV has
// every column in the order of RecordColumns(); the window shows those of
// ShownColumns(), in that order. A new column is one entry here.
#pragma once

#include "reader/page/ReportRecord.h"

#include <QString>
#include <QVariant>

#include <span>

namespace kvizomat::reader {

enum class ColumnId {
    Name,
    Correct,
    Wrong,
    Points,
    Possible,
    Percent,
    Grade,
    Time,
    Date,
    File,
    Class,
    IsoDate,
    Addition,
    Subtraction,
    Multiplication,
    Division,
    OtherScale,
    Owner,
    Errors,
    ClassList,
};

enum class ColumnOrder {
    Names,  // by the shown text, in Slovenian name order ("Č" after "C", "5.a" before "10.a")
    Keys,   // by sortKey: a figure or an instant
    Text,   // by the shown text, as it stands
};

struct RecordColumn {
    ColumnId id;
    const char16_t* heading;
    // The field in the CSV, before quoting.
    QString (*csv)(const ReportRecord&);
    // The text the window shows; the CSV's field where this is null.
    QString (*shown)(const ReportRecord&);
    ColumnOrder order;
    // For ColumnOrder::Keys.
    QVariant (*sortKey)(const ReportRecord&);
    bool figure;  // right-aligned in the window
};

// Every column, in the CSV's order.
std::span<const RecordColumn> RecordColumns();
// The columns the window shows, in its order.
std::span<const RecordColumn* const> ShownColumns();
// Where the window shows the column; -1 where it does not.
int ShownIndex(ColumnId id);

// Whether the share of the operation's points is below the grade-2 limit of
// the scale the report was graded under (the school's, unless the grade
// column marks it as another).
bool WeakOperation(const ReportRecord& record, Operation op);
// " !": what the window's text of a weak share ends with.
QString WeakMark();

QString ShownText(const RecordColumn& column, const ReportRecord& record);

}  // namespace kvizomat::reader
