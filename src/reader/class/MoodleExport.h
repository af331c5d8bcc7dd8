// SPDX-License-Identifier: GPL-3.0-or-later
// Grades for the school's online classroom: a CSV in the shape Moodle's grade
// import takes (Grades → Import → CSV file), one identifier column from the
// class list and one grade column named with the date.
#pragma once

#include "ClassList.h"
#include "reader/page/ReportRecord.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <vector>

namespace kvizomat::reader {

enum class MoodleGrade { Percent, Grade };

struct MoodleExport {
    QByteArray bytes;
    // The pupils left out, each with why: "Ana Novak 5.a: ni na seznamu razreda".
    QStringList leftOut;
    int exported = 0;
};

// "Kvizomat 17. 12. 2026 (%)" or "Kvizomat 17. 12. 2026 (ocena)".
QString MoodleGradeHeading(MoodleGrade grade, QDate date);

// One row for each pupil of the list with a report: the latest of the given
// records that is theirs. The identifier is the e-mail address when the list
// has any, else the username. The date is that of the latest report given.
MoodleExport MoodleCsv(const ClassList& list, const std::vector<const ReportRecord*>& records, MoodleGrade grade);

}  // namespace kvizomat::reader
