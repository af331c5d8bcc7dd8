// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the scoring tests: a table of cases run under a locale that is
// put back after every test, a tally to count a check's result into, and
// readable failure output for table rows and Qt strings.
#pragma once

#include "scoring/Checks.h"
#include "scoring/ScoreTally.h"
#include "support/DefaultLocale.h"
#include "support/QtPrinting.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kvizomat::test {

// Writes "_" for a space in expected lines, so that alignment can be counted.
inline QString Sp(const char* text)
{
    return QString::fromUtf8(text).replace(u'_', u' ');
}

inline void PrintTo(const CheckRule& rule, std::ostream* os)
{
    *os << "{under line " << rule.underLine << ", drawn after line " << rule.drawnAfter << ", " << rule.characters
        << " characters}";
}

// A row of a table of cases: its name names the generated test (RowName) and
// is all a failure prints of the row, where the default would dump its bytes.
struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& os, const NamedCase& row)
{
    return os << row.name;
}

struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

// A table of cases, each run under the regional settings of a Slovenian
// machine (decimal comma).
template <typename Row>
class CaseTable : public ::testing::TestWithParam<Row> {
protected:
    ScopedDefaultLocale locale_{CommaLocale()};
};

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

// What one counted check added: its possible and earned points, and one
// right or one wrong count.
inline void ExpectCounted(const ScoreTally& after, double possible, double earned, bool correct)
{
    const TallyChange change = ChangeOf(after);
    EXPECT_EQ(change.possible, possible);
    EXPECT_EQ(change.earned, earned);
    EXPECT_EQ(change.correct, correct ? 1 : 0);
    EXPECT_EQ(change.wrong, correct ? 0 : 1);
}

}  // namespace kvizomat::test
