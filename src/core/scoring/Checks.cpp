// SPDX-License-Identifier: GPL-3.0-or-later
// The addition and subtraction checks: both show three aligned column lines
// with a rule above the last, and both score half a point per digit of the
// exact result that the pupil's answer has in the same place.
#include "scoring/Checks.h"

#include "scoring/CheckText.h"
#include "scoring/NumberText.h"

namespace kvizomat {

namespace {

// The two operand lines and the result line are given; the rule under the
// operands spans `width` characters.
CheckResult JudgeColumn(QStringList lines, std::int64_t width, std::int64_t result, const Answer& answer)
{
    const QString exact = QString::number(result);
    CheckResult r;
    r.possible = 0.5 * static_cast<double>(exact.size());
    r.right = answer.isNumber() && answer.number() == result;
    if (r.right)
        r.earned = r.possible;
    else if (answer.isNumber())
        r.earned = 0.5 * static_cast<double>(check::AgreeingPlaces(exact, answer.number()));
    r.lines = std::move(lines);
    r.rules = {{1, 2, width}};
    r.verdictLine = r.lines.size();
    const QStringView lead = check::verdict::kAnswer;
    const QString shown = answer.shown();
    r.echoed = {{lead.size(), lead.size() + shown.size()}};
    r.lines.append(lead % shown % check::VerdictTail(r.right, r.earned, r.possible));
    return r;
}

}  // namespace

CheckResult CheckAddition(std::int32_t a, std::int32_t b, const Answer& answer)
{
    const std::int64_t sum = std::int64_t{a} + b;
    const std::int64_t n = DigitCount(static_cast<double>(sum));
    const std::int64_t na = DigitCount(a);
    const std::int64_t nb = DigitCount(b);

    // The sum is the widest number; the first column is kept for the signs.
    return JudgeColumn({check::Spaces(n + 2 - na) + QString::number(a),
                        u'+' + check::Spaces(n + 1 - nb) + QString::number(b),
                        QStringLiteral("= ") + QString::number(sum)},
                       n + 2, sum, answer);
}

CheckResult CheckSubtraction(std::int32_t a, std::int32_t b, const Answer& answer)
{
    const std::int64_t difference = std::int64_t{a} - b;
    const std::int64_t na = DigitCount(a);
    const std::int64_t nb = DigitCount(b);
    const std::int64_t nd = DigitCount(static_cast<double>(difference));

    // The minuend is the widest number, so it sets the width and the
    // difference is right-aligned under it.
    return JudgeColumn({QStringLiteral("  ") + QString::number(a),
                        u'-' + check::Spaces(na + 1 - nb) + QString::number(b),
                        u'=' + check::Spaces(na + 1 - nd) + QString::number(difference)},
                       na + 2, difference, answer);
}

}  // namespace kvizomat
