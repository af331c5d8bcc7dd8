// SPDX-License-Identifier: GPL-3.0-or-later
// The school's grading scale in the class overview. Every report carries the
// scale it was graded under in its own scale line, so a report from another
// school or an older setting still reads and checks against itself; where
// the school has set its scale, a report graded under any other is marked,
// so that a page with a scale of 1 / 2 / 3 / 4 % stands out.
#pragma once

#include "reader/page/ReportRecord.h"

#include "report/Grade.h"

#include <QString>

#include <optional>
#include <vector>

namespace kvizomat::reader {

// Marks each record graded under a scale other than the school's and grades
// it by the school's scale from its own points, so that the grade column,
// the charts, the summary and the CSV follow the school's scale; with no
// school scale (nullopt: the school set none) nothing is marked or regraded.
void MarkOtherScales(std::vector<ReportRecord>& records, const std::optional<GradingScale>& school);

// "45 / 64 / 78 / 90 %", "45,5 / 60 / 78 / 91 %": the limits of grades 2 to 5
// with a decimal comma, as the overview shows a scale.
QString ScaleText(const GradingScale& scale);

// "5 → 3 po lestvici šole": the grade column of a marked record, the grade
// the report prints and the school's.
QString OtherScaleGrade(const ReportRecord& record);

}  // namespace kvizomat::reader
