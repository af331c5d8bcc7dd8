// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportRecord.h"

#include "report/ReportWords.h"

namespace kvizomat::reader {

QString ReportRecord::DateAndTime() const
{
    return date + u' ' + words::kAt.toString() + u' ' + timeOfDay;
}

QString ReportRecord::IsoDateTime() const
{
    // Year first and zero-padded, so text order is time order.
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

std::optional<double> ReportRecord::OperationPercent(Operation op) const
{
    // VerdictsAgree leaves the operations unset when a verdict is cut off.
    if (!operations)
        return std::nullopt;
    const OperationPoints& p = (*operations)[static_cast<std::size_t>(op)];
    const double possible = p.upper.possible + p.lower.possible;
    if (possible <= 0)
        return std::nullopt;
    // The points are pooled, not the two percents averaged: 3.5 of 4 and 1 of 2 give 4.5 * 100 / 6
    // = 75.
    return (p.upper.earned + p.lower.earned) * 100 / possible;
}

}  // namespace kvizomat::reader
