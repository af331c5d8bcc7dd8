// SPDX-License-Identifier: GPL-3.0-or-later
// The grade and the closing texts of the report.
#include "report/Grade.h"

#include "scoring/NumberText.h"

#include <iterator>

namespace kvizomat {

namespace {

// "Odlicno(5)"
QString GradeName(const char* name, int grade)
{
    return QLatin1String(name) + u'(' + QString::number(grade) + u')';
}

}  // namespace

double ScorePercentOf(double earned, double possible)
{
    // Nothing earned is 0 % without dividing, so an empty sheet never divides by zero.
    return earned == 0 ? 0 : earned * 100 / possible;
}

QString SummaryText(const ScoreTally& tally)
{
    return QStringLiteral("Pravilnih: ") + QString::number(tally.CorrectCount) +
           QStringLiteral("   Napacnih: ") + QString::number(tally.WrongCount) +
           QStringLiteral("   Tock: ") + FormatFixedDecimals(tally.PointsEarned, 1) +
           QStringLiteral(" od ") + FormatFixedDecimals(tally.PointsPossible, 1) +
           QStringLiteral(" (") + FormatFixedDecimals(tally.ScorePercent, 2) + QStringLiteral(" %)");
}

QString GradeText(double scorePercent)
{
    for (auto limit = std::rbegin(kGradeLimits); limit != std::rend(kGradeLimits); ++limit)
        if (scorePercent >= limit->percent)
            return QStringLiteral("Ocena: ") + GradeName(limit->name, limit->grade);
    return QStringLiteral("Ocena: Nezadostno(1)");
}

QString GradingScaleText(double pointsPossible)
{
    QString text = QStringLiteral("Kriterij ocenjevanja: ");
    for (const GradeLimit& limit : kGradeLimits) {
        if (limit.percent != kGradeLimits[0].percent)
            text += QStringLiteral("; ");
        // percent / 100.0 is the same double as the decimal fraction (0.45 ...).
        text += GradeName(limit.name, limit.grade) + QStringLiteral(" od ")
            + FormatFixedDecimals(pointsPossible * (limit.percent / 100.0), 1) + QStringLiteral(" t (")
            + QString::number(limit.percent) + QStringLiteral(" %)");
    }
    return text + QStringLiteral(". ");
}

}  // namespace kvizomat
