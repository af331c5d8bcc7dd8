// SPDX-License-Identifier: GPL-3.0-or-later
// Reports graded under another scale than the school's.
#include "SchoolScale.h"

#include <QStringList>

namespace kvizomat::reader {

// Sets the mark on each record afresh, so a later call with another scale clears old marks.
// Without a school scale no record is marked, whatever its own scale.
void MarkOtherScales(std::vector<ReportRecord>& records, const std::optional<GradingScale>& school)
{
    for (ReportRecord& r : records)
        r.otherScale = school && r.scale != *school;
}

// The limits keep the scale's order; one percent sign closes the row.
QString ScaleText(const GradingScale& scale)
{
    QStringList limits;
    for (const int tenths : scale.tenths)
        limits << LimitPercentText(tenths, u',');
    return limits.join(QStringLiteral(" / ")) + QStringLiteral(" %");
}

QString OtherScaleMark()
{
    return QStringLiteral("druga lestvica");
}

}  // namespace kvizomat::reader
