// SPDX-License-Identifier: GPL-3.0-or-later
// The grade and the closing texts of the report.
#include "report/Grade.h"

#include "report/ReportWords.h"
#include "scoring/CheckText.h"
#include "scoring/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace kvizomat {

namespace {

const QString kSpace = QStringLiteral(" ");
const QString kGap = QStringLiteral("   ");

}  // namespace

QString SummaryText(const ScoreTally& tally)
{
    return words::kCorrectLabel % kSpace % QString::number(tally.CorrectCount) % kGap % words::kWrongLabel % kSpace
           % QString::number(tally.WrongCount) % kGap % words::kPointsLabel % kSpace
           % FormatFixedDecimals(tally.PointsEarned, 1) % kSpace % check::verdict::kOf % kSpace
           % FormatFixedDecimals(tally.PointsPossible, 1) % QStringLiteral(" (")
           % FormatFixedDecimals(tally.ScorePercent, 2) % QStringLiteral(" %)");
}

QString LimitPercentText(int limitTenths, QChar decimalSeparator)
{
    const QString whole = QString::number(limitTenths / 10);
    if (limitTenths % 10 == 0)
        return whole;
    return whole + decimalSeparator + QString::number(std::abs(limitTenths % 10));
}

QString GradeText(int grade)
{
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

QString GradingScaleText(double pointsPossible, const GradingScale& scale)
{
    const QChar separator = CurrentDecimalSeparator();
    QString text;
    text.reserve(160);
    text += words::kScaleLabel % kSpace;
    for (std::size_t k = 0; k < scale.tenths.size(); ++k) {
        if (k > 0)
            text += QStringLiteral("; ");
        const int limit = scale.tenths[k];
        text += words::PrintedGrade(static_cast<int>(k) + 2) % kSpace % check::verdict::kOf % kSpace
                % FormatFixedDecimals(LeastPointsFor(pointsPossible, limit), 1) % kSpace % check::verdict::kPoints
                % QStringLiteral(" (") % LimitPercentText(limit, separator) % QStringLiteral(" %)");
    }
    return text + QStringLiteral(". ");
}

}  // namespace kvizomat
