// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportConsistency.h"

#include "report/Grade.h"
#include "scoring/GradingScale.h"
#include "scoring/NumberText.h"
#include "scoring/ScoreTally.h"

#include <QRegularExpression>

namespace kvizomat::reader {

namespace {

QString WithComma(QString text)
{
    return text.replace(u'.', u',');
}

// A figure of the scale line as the writer prints it for a limit of `tenths`
// tenths of a percent: the least points that reach the limit. Reports saved
// before printed the limit's share of the possible points cut to one
// decimal; they still read.
bool ScaleFigureFits(const QString& commaText, double possible, int tenths)
{
    return commaText == WithComma(FormatFixedDecimals(LeastPointsFor(possible, tenths), 1))
           || commaText == WithComma(FormatFixedDecimals(possible * (tenths / 1000.0), 1));
}

}  // namespace

bool SummaryConsistent(ReportRecord& r, const std::vector<ScaleStep>& steps)
{
    if (r.correct + r.wrong != 8 || r.pointsPossible <= 0)
        return false;
    const double percent = ScorePercentOf(r.pointsEarned, r.pointsPossible);
    constexpr double kEpsilon = 1e-6;
    if (r.percent > percent + kEpsilon || percent - r.percent >= 0.01 + kEpsilon)
        return false;
    GradingScale scale;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const ScaleStep& step = steps[k];
        if (step.grade != static_cast<int>(k) + 2 || !ScaleFigureFits(step.pointsText, r.pointsPossible, step.tenths))
            return false;
        scale.tenths[k] = step.tenths;
    }
    if (!scale.Valid() || GradeOf(percent, scale) != r.grade)
        return false;
    r.scale = scale;
    return true;
}

bool VerdictsAgree(const std::array<std::array<Verdict, 2>, kOperationCount>& verdicts, ReportRecord& r)
{
    double earned = 0;
    double possible = 0;
    int right = 0;
    int wrong = 0;
    bool cut = false;
    for (const auto& operation : verdicts)
        for (const Verdict& v : operation) {
            if (v.kind == Verdict::Kind::Missing)
                return false;
            if (v.kind == Verdict::Kind::Cut) {
                cut = true;
                continue;
            }
            earned += v.points.earned;
            possible += v.points.possible;
            (v.right ? right : wrong) += 1;
        }
    // Points are whole or halves, so the sums are exact.
    if (cut)
        return earned <= r.pointsEarned && possible < r.pointsPossible && right <= r.correct && wrong <= r.wrong;
    if (earned != r.pointsEarned || possible != r.pointsPossible || right != r.correct)
        return false;
    std::array<OperationPoints, kOperationCount> ops{};
    for (std::size_t op = 0; op < kOperationCount; ++op)
        ops[op] = {verdicts[op][0].points, verdicts[op][1].points};
    r.operations = ops;
    return true;
}

bool RealSolvingTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\d{1,6}(\D{1,3})([0-5]\d)\1([0-5]\d)$)"));
    return form.match(text).hasMatch();
}

}  // namespace kvizomat::reader
