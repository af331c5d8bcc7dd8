// SPDX-License-Identifier: GPL-3.0-or-later
// The multiplication check: the worked exercise with its partial products,
// half a point per partial product the pupil wrote, one point for the product
// (or half a point for a wrong product that is close in enough places), and a
// line that repeats the pupil's partial products as typed.
#include "scoring/Checks.h"

#include "scoring/CheckText.h"
#include "scoring/NumberText.h"
#include "scoring/AnswerText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kvizomat {

namespace {

// The pupil's nonblank lines, trimmed. There is no cap on how many are kept:
// every line may match a partial product, however many the pupil wrote.
QStringList PupilPartialProducts(const QStringList& boxLines)
{
    QStringList lines;
    for (const QString& line : boxLines) {
        QString trimmed = TrimSpacesAndControls(line).toString();
        if (!trimmed.isEmpty())
            lines.append(std::move(trimmed));
    }
    return lines;
}

QString ProcedureLine(const QStringList& pupilLines)
{
    if (pupilLines.isEmpty())
        return check::verdict::kProcedure % u' ' % check::verdict::kBlank % u' ';
    qsizetype length = check::verdict::kProcedure.size() + 2;
    for (const QString& typed : pupilLines)
        length += typed.size() + 1;
    QString line;
    line.reserve(length);
    line += check::verdict::kProcedure;
    line += u' ';
    for (const QString& typed : pupilLines)
        line += typed + u' ';
    line += u' ';
    return line;
}

// Each expected partial product claims the first unused line that equals it,
// so the order the pupil chose does not matter and no line counts twice. A
// line in groups of three digits ("1 380") is the number it spells.
int MatchedPartialProducts(const QStringList& expected, const QStringList& pupilLines)
{
    std::vector<bool> used(static_cast<std::size_t>(pupilLines.size()), false);
    int matched = 0;
    for (const QString& partial : expected) {
        for (qsizetype i = 0; i < pupilLines.size(); ++i) {
            const auto slot = static_cast<std::size_t>(i);
            if (!used[slot] && WithoutDigitGroups(pupilLines.at(i)) == partial) {
                used[slot] = true;
                ++matched;
                break;
            }
        }
    }
    return matched;
}

}  // namespace

CheckResult CheckMultiplication(std::int32_t a, std::int32_t b, const Answer& answer,
                                const QStringList& partialProductLines)
{
    const QString textA = QString::number(a);
    const QString textB = QString::number(b);
    const std::int64_t na = DigitCount(a);
    const std::int64_t nb = DigitCount(b);
    const std::int64_t product = std::int64_t{a} * b;
    const QString productText = QString::number(product);
    const std::int64_t np = DigitCount(static_cast<double>(product));

    CheckResult r;
    // The exercise, a line per partial product, the product, the verdict and
    // the pupil's procedure.
    r.lines.reserve(textB.size() + 4);
    // One partial product per character of the multiplier, each ending under
    // its own digit. Operands are positive on every sheet; should a sign ever
    // reach us it counts as a zero digit, which keeps the layout consistent.
    const QString header = textA + QStringLiteral(" x ") + textB;
    r.lines.append(header);
    r.rules.push_back({0, 0, header.size()});
    QStringList partials;
    for (qsizetype i = 0; i < textB.size(); ++i) {
        const int digit = std::max(textB.at(i).digitValue(), 0);
        const std::int64_t partial = std::int64_t{a} * digit;
        partials.append(QString::number(partial));
        const std::int64_t column = na + 3 + (i + 1);
        r.lines.append(check::Spaces(column - DigitCount(static_cast<double>(partial))) + partials.back());
    }
    const QString productLine = check::Spaces(na + nb + 1 - np) + QStringLiteral("= ") + productText;
    r.lines.append(productLine);
    // The rule above the product lies under the last partial product.
    r.rules.push_back({r.lines.size() - 2, r.lines.size() - 1, productLine.size()});

    const QStringList pupilLines = PupilPartialProducts(partialProductLines);
    r.possible = 0.5 * static_cast<double>(nb) + 1;
    r.earned = 0.5 * MatchedPartialProducts(partials, pupilLines);
    r.right = answer.isNumber() && answer.number() == product;

    // A right product is the only verdict that does not start with "Odgovor ".
    QStringView lead;
    if (r.right) {
        r.earned += 1;
    } else {
        // A wrong product still earns half a point when at least a third of
        // its places (rounded down) agree with the exact one; a blank or
        // unreadable one has no places.
        if (answer.isNumber() && check::AgreeingPlaces(productText, answer.number()) >= productText.size() / 3)
            r.earned += 0.5;
        lead = check::verdict::kAnswer;
    }
    const QString shown = answer.shown();
    r.verdictLine = r.lines.size();
    r.echoed = {{lead.size(), lead.size() + shown.size()}};
    r.lines.append(lead % shown % check::VerdictTail(r.right, r.earned, r.possible));
    r.lines.append(ProcedureLine(pupilLines));
    return r;
}

}  // namespace kvizomat
