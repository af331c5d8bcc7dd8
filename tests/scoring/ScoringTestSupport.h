// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the scoring tests: a locale that is put back after every test,
// a tally to count a check's result into, and readable failure output for Qt
// strings.
#pragma once

#include "scoring/Checks.h"
#include "scoring/ScoreTally.h"
#include "support/DefaultLocale.h"
#include "support/QtPrinting.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace kvizomat::test {

// Writes "_" for a space in expected lines, so that alignment can be counted.
inline QString Sp(const char* text) { return QString::fromUtf8(text).replace(u'_', u' '); }

inline void PrintTo(const CheckRule& rule, std::ostream* os)
{
    *os << "{under line " << rule.underLine << ", drawn after line " << rule.drawnAfter << ", "
        << rule.characters << " characters}";
}

// One check's result, counted into a tally that starts away from zero, so a
// count that sets a field instead of adding to it is caught.
struct CountedCheck {
    CheckResult result;
    ScoreTally tally{3, 2, 0, 4.5, 7};

    void Take(CheckResult checked)
    {
        result = std::move(checked);
        tally.Count(result);
    }

    std::vector<QString> Texts() const { return {result.lines.begin(), result.lines.end()}; }
};

// The tally change one check call made, from a CountedCheck's starting tally.
struct TallyChange {
    double possible = 0;
    double earned = 0;
    std::int32_t correct = 0;
    std::int32_t wrong = 0;
};

inline TallyChange ChangeOf(const ScoreTally& after)
{
    const ScoreTally before = CountedCheck{}.tally;
    return {after.PointsPossible - before.PointsPossible, after.PointsEarned - before.PointsEarned,
            after.CorrectCount - before.CorrectCount, after.WrongCount - before.WrongCount};
}

}  // namespace kvizomat::test
