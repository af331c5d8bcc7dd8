// SPDX-License-Identifier: GPL-3.0-or-later
// The grade and the closing texts of the report.
#include "report/Grade.h"

#include "report/ReportWords.h"
#include "scoring/NumberText.h"

#include <cmath>
#include <iterator>

namespace kvizomat {

namespace {

const QString kSpace = QStringLiteral(" ");
const QString kGap = QStringLiteral("   ");

}  // namespace

QString SummaryText(const ScoreTally& tally)
{
    return words::kCorrectLabel % kSpace % QString::number(tally.CorrectCount) % kGap
           % words::kWrongLabel % kSpace % QString::number(tally.WrongCount) % kGap
           % words::kPointsLabel % kSpace % FormatFixedDecimals(tally.PointsEarned, 1) % kSpace
           % words::kOutOf % kSpace % FormatFixedDecimals(tally.PointsPossible, 1)
           % QStringLiteral(" (") % FormatFixedDecimals(tally.ScorePercent, 2) % QStringLiteral(" %)");
}

QString GradeText(double scorePercent)
{
    int grade = 1;
    for (auto limit = std::rbegin(kGradeLimits); limit != std::rend(kGradeLimits); ++limit)
        if (scorePercent >= limit->percent) {
            grade = limit->grade;
            break;
        }
    return words::kGradeLabel % kSpace % words::PrintedGrade(grade);
}

double LeastPointsFor(double pointsPossible, int limitTenths)
{
    if (!std::isfinite(pointsPossible) || pointsPossible <= 0)
        return 0;
    // The share of p points reaches the limit where p × 100 / possible >=
    // limitTenths / 10, that is where p in tenths >= possible × limitTenths /
    // 100. With whole or half possible points the product is a whole or half
    // number and the quotient is exact, so the ceiling is too.
    return std::ceil(pointsPossible * limitTenths / 100.0) / 10.0;
}

QString GradingScaleText(double pointsPossible)
{
    QString text;
    text.reserve(160);
    text += words::kScaleLabel % kSpace;
    for (const GradeLimit& limit : kGradeLimits) {
        if (limit.percent != kGradeLimits[0].percent)
            text += QStringLiteral("; ");
        text += words::PrintedGrade(limit.grade) % kSpace % words::kOutOf % kSpace
            % FormatFixedDecimals(LeastPointsFor(pointsPossible, limit.percent * 10), 1) % kSpace
            % words::kPointsUnit % QStringLiteral(" (") % QString::number(limit.percent)
            % QStringLiteral(" %)");
    }
    return text + QStringLiteral(". ");
}

}  // namespace kvizomat
