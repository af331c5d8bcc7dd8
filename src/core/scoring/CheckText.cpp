// SPDX-License-Identifier: GPL-3.0-or-later
// Text helpers of the exercise checks.
#include "scoring/CheckText.h"

#include "scoring/NumberText.h"

#include <QStringBuilder>

namespace kvizomat::check {

// Builds the padding and the verdict ending of the checks' lines, and counts the matching places
// that earn points in the column checks. The functions share no state.
QString Spaces(std::int64_t count)
{
    return count > 0 ? QString(static_cast<qsizetype>(count), u' ') : QString();
}

qsizetype AgreeingPlaces(const QString& exact, std::int32_t answer)
{
    // Padding never shortens, so every index of exact is valid in typed too. For exact "391" and
    // answer 91, " 91" agrees in two places.
    const QString typed = QString::number(answer).rightJustified(exact.size(), u' ');
    qsizetype agreeing = 0;
    for (qsizetype i = 0; i < exact.size(); ++i)
        if (typed.at(i) == exact.at(i))
            ++agreeing;
    return agreeing;
}

QString VerdictTail(bool right, double earned, double possible)
{
    // Starts with a space because callers append it directly to the answer's text.
    return u' ' % verdict::kIs % u' ' % (right ? verdict::kRight : verdict::kWrong) % u' ' % FormatPlainNumber(earned)
           % u' ' % verdict::kPoints % u' ' % verdict::kOf % u' ' % FormatPlainNumber(possible) % u' '
           % verdict::kPoints;
}

}  // namespace kvizomat::check
