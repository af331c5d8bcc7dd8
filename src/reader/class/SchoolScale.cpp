// SPDX-License-Identifier: GPL-3.0-or-later
// Reports graded under another scale than the school's.
#include "SchoolScale.h"

#include "scoring/ScoreTally.h"

#include <QStringList>

namespace kvizomat::reader {

// Regrades records in place against the school's scale, and words scales and regraded records for
// display.
void MarkOtherScales(std::vector<ReportRecord>& records, const std::optional<GradingScale>& school)
{
    for (ReportRecord& r : records) {
        // Filled on the first run only, so a later call with another scale, or none, starts from
        // the printed grade and not a regraded one.
        if (r.printedGrade == 0)
            r.printedGrade = r.grade;
        r.otherScale = school && r.scale != *school;
        // otherScale is true only when school is set, so the dereference holds.
        r.grade = r.otherScale ? GradeOf(ScorePercentOf(r.pointsEarned, r.pointsPossible), *school) : r.printedGrade;
    }
}

QString ScaleText(const GradingScale& scale)
{
    QStringList limits;
    for (const int tenths : scale.tenths)
        limits << LimitPercentText(tenths, u',');
    return limits.join(QStringLiteral(" / ")) + QStringLiteral(" %");
}

// For an unmarked record both numbers would be equal.
QString OtherScaleGrade(const ReportRecord& record)
{
    return QStringLiteral("%1 → %2 po lestvici šole").arg(record.printedGrade).arg(record.grade);
}

}  // namespace kvizomat::reader
