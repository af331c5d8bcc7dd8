// SPDX-License-Identifier: GPL-3.0-or-later
// The division check: the long division written out step by step under the
// dividend, a point per leading quotient digit the pupil got right (half a
// point for a first wrong digit that is off by one), and one point for the
// remainder, which counts only together with a fully right quotient.
#include "scoring/Checks.h"

#include "scoring/AnswerText.h"
#include "scoring/CheckText.h"

#include <algorithm>

namespace kvizomat {

namespace {

struct LongDivision {
    std::int64_t quotient = 0;
    std::int64_t remainder = 0;
    QStringList stepLines;
};

// Brings the dividend's digits down one at a time, the way it is done on
// paper. Steps before the first nonzero quotient digit are not written: the
// pupil starts with the first partial dividend that the divisor goes into.
LongDivision Divide(const QString& dividend, std::int64_t divisor, qsizetype divisorLength)
{
    LongDivision out;
    const qsizetype n = dividend.size();
    if (divisorLength > n) {
        out.remainder = dividend.toLongLong();
        return out;
    }

    QString partial = dividend.left(divisorLength);
    for (qsizetype i = divisorLength; i <= n; ++i) {
        // A partial dividend is at most a remainder and one more digit, so the
        // sum below stays far inside 64 bits. A divisor of 0 never reaches a
        // sheet; it divides nothing here rather than crash the report.
        const std::int64_t value = partial.toLongLong();
        const std::int64_t digit = divisor != 0 ? value / divisor : 0;
        out.remainder = value - digit * divisor;
        out.quotient = out.quotient * 10 + digit;

        const bool last = i == n;
        partial = QString::number(out.remainder);
        if (!last)
            partial += dividend.at(i);
        if (out.quotient != 0) {
            // The brought-down digit stands under its own column of the
            // dividend; the final remainder ends under its last digit.
            const qsizetype endColumn = last ? n : i + 1;
            out.stepLines.append(check::Spaces(endColumn - partial.size()) + partial);
        }
    }
    return out;
}

// Leading quotient digits earn a point each until the first difference. That
// one position still earns half a point when it is a digit off by one; a
// minus sign or any other non-digit is never "off by one".
double EarnedForQuotient(const QString& exact, const QString& typed)
{
    double earned = 0;
    const qsizetype common = std::min(exact.size(), typed.size());
    for (qsizetype k = 0; k < common; ++k) {
        if (typed.at(k) == exact.at(k)) {
            earned += 1;
            continue;
        }
        const int typedDigit = typed.at(k).digitValue();
        const int exactDigit = exact.at(k).digitValue();
        if (typedDigit >= 0 && exactDigit >= 0 && (typedDigit == exactDigit + 1 || typedDigit == exactDigit - 1))
            earned += 0.5;
        break;
    }
    return earned;
}

}  // namespace

CheckResult CheckDivision(std::int32_t a, std::int32_t b, const Answer& quotient, const QString& remainder)
{
    const QString textA = QString::number(a);
    const QString textB = QString::number(b);
    const LongDivision division = Divide(textA, b, textB.size());

    const QString exactQuotient = QString::number(division.quotient);
    const QString exactRemainder = QString::number(division.remainder);
    // A blank or unreadable quotient has no digits to compare.
    const QString typedQuotient = quotient.isNumber() ? QString::number(quotient.number()) : QString();

    CheckResult r;
    r.possible = static_cast<double>(exactQuotient.size()) + 1;
    r.earned = EarnedForQuotient(exactQuotient, typedQuotient);
    // Remainders are compared as typed, apart from spaces between groups of
    // three digits: "07" is not 7, and an empty box never matches (every
    // remainder has at least one digit).
    r.right = typedQuotient == exactQuotient && WithoutDigitGroups(remainder) == exactRemainder;
    if (r.right)
        r.earned += 1;

    const QString shownRemainder = remainder.isEmpty() ? check::verdict::kBlank.toString() : remainder;
    r.lines.reserve(division.stepLines.size() + 2);
    r.lines.append(textA + QStringLiteral(" : ") + textB + QStringLiteral(" = ") + exactQuotient);
    r.lines.append(division.stepLines);
    r.verdictLine = r.lines.size();
    const QString shownQuotient = quotient.shown();
    const QStringView lead = check::verdict::kAnswer;
    const qsizetype remainderFrom = lead.size() + shownQuotient.size() + check::verdict::kWithRemainder.size() + 2;
    r.echoed = {{lead.size(), lead.size() + shownQuotient.size()},
                {remainderFrom, remainderFrom + shownRemainder.size()}};
    r.lines.append(lead % shownQuotient % u' ' % check::verdict::kWithRemainder % u' ' % shownRemainder
                   % check::VerdictTail(r.right, r.earned, r.possible));
    return r;
}

}  // namespace kvizomat
