// SPDX-License-Identifier: GPL-3.0-or-later
// The addition and subtraction checks: the column lines, the rule under the
// operands, the verdict and the tally change of single calls.
#include "ScoringTestSupport.h"

#include <array>
#include <limits>

namespace kvizomat::test {
namespace {

// Runs both column checks from one table: a row gives the operation, the operands, the pupil's
// answer and the whole expected block, and a single parameterized test passes it through RunCheck
// and compares text, rule and tally. The expectations are literal values, not computed ones, so a
// change in layout, wording or scoring shows up as a failing row. The table's verdicts write half
// points with a decimal comma; the separate test at the end repeats one of its sums under a locale
// with a decimal point.
enum class Op { Add, Subtract };

// Rows are filled by position, with the name from NamedCase first, so the member order here fixes
// the order of values in the table. Swapping neighbours of one type, such as possible and earned,
// still compiles but changes what the rows mean.
struct ColumnCase : NamedCase {
    Op op;
    std::int32_t a, b;
    // A plain number is a readable answer, Answer() a blank box shown as "/", and
    // Answer::Unreadable a text shown as typed. A typed 0 is therefore not the same as a blank
    // box, neither in the verdict nor in the points.
    Answer answer;
    std::array<const char*, 3> lines;  // "_" for a space
    const char* verdict;
    // Half a point for each digit of the exact result: 9876 + 543 = 10419 has five digits, so 2.5
    // are possible, and 10409 misses one of them and earns 2. A shorter answer is lined up at the
    // right, so 419 matches three digits and earns 1.5.
    double possible, earned;
    // Not the same as earned == possible: 49561 for 4956 is compared from the left, matches all
    // four digits and earns 2 of 2, yet it counts as wrong.
    bool correct;
};


CheckResult RunCheck(Op op, std::int32_t a, std::int32_t b, const Answer& answer)
{
    // Whatever is not Add runs as a subtraction, so a further operation needs its own branch here.
    // The order of a and b matters for subtraction, where a is the minuend.
    return op == Op::Add ? CheckAddition(a, b, answer) : CheckSubtraction(a, b, answer);
}

using ColumnCheck = CaseTable<ColumnCase>;

TEST_P(ColumnCheck, LinesRuleVerdictAndTally)
{
    const ColumnCase& c = GetParam();
    // Created anew for each row, so the tally holds this one check and nothing from the rows
    // before it.
    CountedCheck counted;
    counted.Take(RunCheck(c.op, c.a, c.b, c.answer));

    // The three column lines go through Sp to get their spaces, while the verdict is already
    // written with real ones. The vectors are compared whole, so a missing or an extra line fails
    // too.
    const std::vector<QString> expectedTexts{Sp(c.lines[0]), Sp(c.lines[1]), Sp(c.lines[2]),
                                             QString::fromUtf8(c.verdict)};
    EXPECT_EQ(counted.Texts(), expectedTexts);
    EXPECT_EQ(counted.result.verdict(), QString::fromUtf8(c.verdict));

    // The rule lies under the second operand, is drawn right after the result
    // line and is as wide as the written lines.
    const std::int64_t width = expectedTexts[2].size();
    // Lines count from 0, so 1 is the second operand and 2 the result; for "=_4956" the width is
    // 6.
    EXPECT_EQ(counted.result.rules, (std::vector<CheckRule>{{1, 2, width}}));

    ExpectCounted(counted.tally, c.possible, c.earned, c.correct);
    // The result's own flag is checked apart from the tally's counts, as the two are reported
    // separately.
    EXPECT_EQ(counted.result.right, c.correct);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ColumnCheck, ::testing::Values(
    ColumnCase{"AdditionRight", Op::Add, 4567, 389, 4956,
               {"__4567", "+__389", "=_4956"}, "Odgovor 4956 je pravilen: 2 t od 2 t", 2, 2, true},
    ColumnCase{"SumLongerThanAddend", Op::Add, 9876, 543, 10409,
               {"___9876", "+___543", "=_10419"}, "Odgovor 10409 je napacen: 2 t od 2,5 t", 2.5, 2, false},
    ColumnCase{"ShortAnswerRightAligned", Op::Add, 9876, 543, 419,
               {"___9876", "+___543", "=_10419"}, "Odgovor 419 je napacen: 1,5 t od 2,5 t", 2.5, 1.5, false},
    ColumnCase{"TypedZero", Op::Add, 9876, 543, 0,
               {"___9876", "+___543", "=_10419"}, "Odgovor 0 je napacen: 0 t od 2,5 t", 2.5, 0, false},
    ColumnCase{"TypedZeroMatchesFinalZero", Op::Add, 4567, 383, 0,
               {"__4567", "+__383", "=_4950"}, "Odgovor 0 je napacen: 0,5 t od 2 t", 2, 0.5, false},
    // A blank or unreadable box has no digits to agree with the final 0.
    ColumnCase{"BlankBox", Op::Add, 4567, 383, Answer(),
               {"__4567", "+__383", "=_4950"}, "Odgovor / je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"Unreadable", Op::Add, 4567, 383, Answer::Unreadable("4.950"),
               {"__4567", "+__383", "=_4950"}, "Odgovor 4.950 je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"LongAnswerComparedFromLeft", Op::Add, 4567, 389, 49561,
               {"__4567", "+__389", "=_4956"}, "Odgovor 49561 je napacen: 2 t od 2 t", 2, 2, false},
    ColumnCase{"MinusShiftsEveryDigit", Op::Add, 4567, 389, -4956,
               {"__4567", "+__389", "=_4956"}, "Odgovor -4956 je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"LargestAddition", Op::Add, 999999, 99999, 1099998,
               {"___999999", "+___99999", "=_1099998"}, "Odgovor 1099998 je pravilen: 3,5 t od 3,5 t", 3.5, 3.5, true},
    ColumnCase{"SubtractionRight", Op::Subtract, 5003, 478, 4525,
               {"__5003", "-__478", "=_4525"}, "Odgovor 4525 je pravilen: 2 t od 2 t", 2, 2, true},
    ColumnCase{"SubtractionOneDigitWrong", Op::Subtract, 5003, 478, 4535,
               {"__5003", "-__478", "=_4525"}, "Odgovor 4535 je napacen: 1,5 t od 2 t", 2, 1.5, false},
    ColumnCase{"SubtractionShortAnswer", Op::Subtract, 5003, 478, 525,
               {"__5003", "-__478", "=_4525"}, "Odgovor 525 je napacen: 1,5 t od 2 t", 2, 1.5, false},
    ColumnCase{"SubtractionTypedZero", Op::Subtract, 5003, 478, 0,
               {"__5003", "-__478", "=_4525"}, "Odgovor 0 je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"SubtractionTypedZeroMatchesFinalZero", Op::Subtract, 7000, 120, 0,
               {"__7000", "-__120", "=_6880"}, "Odgovor 0 je napacen: 0,5 t od 2 t", 2, 0.5, false},
    ColumnCase{"SubtractionBlankBox", Op::Subtract, 7000, 120, Answer(),
               {"__7000", "-__120", "=_6880"}, "Odgovor / je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"SubtractionUnreadable", Op::Subtract, 7000, 120, Answer::Unreadable("6880-"),
               {"__7000", "-__120", "=_6880"}, "Odgovor 6880- je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"SubtractionLongAnswer", Op::Subtract, 5003, 478, 45251,
               {"__5003", "-__478", "=_4525"}, "Odgovor 45251 je napacen: 2 t od 2 t", 2, 2, false},
    // Width follows the minuend, points follow the difference.
    ColumnCase{"ShortDifference", Op::Subtract, 1005, 998, 7,
               {"__1005", "-__998", "=____7"}, "Odgovor 7 je pravilen: 0,5 t od 0,5 t", 0.5, 0.5, true},
    ColumnCase{"ShortDifferenceLongAnswer", Op::Subtract, 1005, 998, 17,
               {"__1005", "-__998", "=____7"}, "Odgovor 17 je napacen: 0 t od 0,5 t", 0.5, 0, false},
    ColumnCase{"SixDigitMinuend", Op::Subtract, 200001, 99999, 100002,
               {"__200001", "-__99999", "=_100002"}, "Odgovor 100002 je pravilen: 3 t od 3 t", 3, 3, true},
    // Outside any sheet's range, but the check has to judge every answer.
    ColumnCase{"SmallestAnswer", Op::Add, 4567, 389, std::numeric_limits<std::int32_t>::min(),
               {"__4567", "+__389", "=_4956"}, "Odgovor -2147483648 je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"LargestAnswer", Op::Subtract, 5003, 478, std::numeric_limits<std::int32_t>::max(),
               {"__5003", "-__478", "=_4525"}, "Odgovor 2147483647 je napacen: 0 t od 2 t", 2, 0, false},
    ColumnCase{"SumBeyond32Bits", Op::Add, std::numeric_limits<std::int32_t>::max(), 1, 0,
               {"__2147483647", "+__________1", "=_2147483648"},
               "Odgovor 0 je napacen: 0 t od 5 t", 5, 0, false},
    ColumnCase{"DifferenceBeyond32Bits", Op::Subtract, std::numeric_limits<std::int32_t>::max(),
               std::numeric_limits<std::int32_t>::min(), -1,
               {"__2147483647", "--2147483648", "=_4294967295"},
               "Odgovor -1 je napacen: 0 t od 5 t", 5, 0, false}),
    RowName());
// clang-format on

TEST(ColumnCheckWithPoint, VerdictUsesPoint)
{
    // Has to be in place before the check runs, because the verdict's points are written with the
    // default locale's separator.
    ScopedDefaultLocale locale{PointLocale()};
    CountedCheck counted;
    // Four of the five digits of 10419 match, which gives 2 of 2.5; a sum with an even number of
    // digits, fully right, would show no separator at all.
    counted.Take(CheckAddition(9876, 543, 10409));
    EXPECT_EQ(counted.Texts().back(), QStringLiteral("Odgovor 10409 je napacen: 2 t od 2.5 t"));
}

}  // namespace
}  // namespace kvizomat::test
