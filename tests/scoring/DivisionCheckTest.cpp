// SPDX-License-Identifier: GPL-3.0-or-later
// The division check: the long-division step lines, the scoring of the
// quotient digit by digit, the remainder point and the verdict's variations.
#include "ScoringTestSupport.h"

#include <limits>

namespace kvizomat::test {
namespace {

// Describes one division with its expected block; the test hands the operands, quotient and
// remainder to CheckDivision, then compares the header, the step lines and the verdict in that
// order, and last the tally. The number of step lines depends on the exercise, so they are held in
// a vector instead of a fixed array. Values are filled in by position, with the name first.
struct DivisionCase : NamedCase {
    std::int32_t a, b;
    // Answer() and a typed 0 score differently: for 12345 : 123 = 100 the 0 is one off the leading
    // 1 and earns half a point, while the blank box earns nothing.
    Answer quotient;
    // Kept as text because it is compared as text: "013" does not match 13 and loses the remainder
    // point. An empty string is a blank box, shown as "/".
    const char* remainder;
    std::vector<const char*> lines;  // header and step lines, "_" for a space
    const char* verdict;
    // One point for each digit of the exact quotient and one for the remainder, so 956 : 23 = 41
    // has 3 possible. Digits are judged from the left: a match earns 1, a digit off by one earns
    // 0.5, and nothing counts after the first difference. So 42 earns 1.5, but 31 only 0.5
    // although its last digit is right. The remainder point is given only with a right quotient.
    double possible, earned;
    bool correct;
};


using DivisionCheck = CaseTable<DivisionCase>;

TEST_P(DivisionCheck, LinesVerdictAndTally)
{
    const DivisionCase& c = GetParam();
    CountedCheck counted;
    // Decoding as UTF-8 lets a row hold any remainder text, such as letters beyond ASCII or an
    // emoji, which the verdict must echo unchanged.
    counted.Take(CheckDivision(c.a, c.b, c.quotient, QString::fromUtf8(c.remainder)));

    std::vector<QString> expected;
    for (const char* line : c.lines)
        expected.push_back(Sp(line));
    // The verdict is the last line of the block, so it is added after the steps, and without Sp
    // because it has real spaces.
    expected.push_back(QString::fromUtf8(c.verdict));
    EXPECT_EQ(counted.Texts(), expected);
    EXPECT_EQ(counted.result.verdict(), expected.back());
    // Unlike the column checks, a division block has no ruled lines.
    EXPECT_TRUE(counted.result.rules.empty());

    ExpectCounted(counted.tally, c.possible, c.earned, c.correct);
}

// Shared by several rows because the block shows the right working whatever the pupil answered. 95
// - 4 * 23 leaves 3, and bringing down the 6 gives 36; 36 - 23 leaves 13. Each line ends under the
// dividend digit it has reached.
const std::vector<const char*> k956by23{"956_:_23_=_41", "_36", "_13"};
// The repeated last line is intended: 123 goes 0 times into 04 and the 5 comes down to make 45,
// then 0 times into 45, which stays as the remainder.
const std::vector<const char*> k12345by123{"12345_:_123_=_100", "__04", "___45", "___45"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DivisionCheck, ::testing::Values(
    DivisionCase{"Right", 956, 23, 41, "13", k956by23,
                 "Odgovor 41 z ostankom 13 je pravilen: 3 t od 3 t", 3, 3, true},
    DivisionCase{"SecondDigitOffByOne", 956, 23, 42, "13", k956by23,
                 "Odgovor 42 z ostankom 13 je napacen: 1,5 t od 3 t", 3, 1.5, false},
    DivisionCase{"NothingAfterFirstDifference", 956, 23, 31, "13", k956by23,
                 "Odgovor 31 z ostankom 13 je napacen: 0,5 t od 3 t", 3, 0.5, false},
    DivisionCase{"FirstDigitOffByTwo", 956, 23, 21, "13", k956by23,
                 "Odgovor 21 z ostankom 13 je napacen: 0 t od 3 t", 3, 0, false},
    DivisionCase{"EmptyRemainderShownAsSlash", 956, 23, 41, "", k956by23,
                 "Odgovor 41 z ostankom / je napacen: 2 t od 3 t", 3, 2, false},
    DivisionCase{"RemainderComparedAsText", 956, 23, 41, "013", k956by23,
                 "Odgovor 41 z ostankom 013 je napacen: 2 t od 3 t", 3, 2, false},
    DivisionCase{"RemainderPointOnlyWithRightQuotient", 956, 23, 42, "14", k956by23,
                 "Odgovor 42 z ostankom 14 je napacen: 1,5 t od 3 t", 3, 1.5, false},
    DivisionCase{"LongerQuotient", 956, 23, 410, "13", k956by23,
                 "Odgovor 410 z ostankom 13 je napacen: 2 t od 3 t", 3, 2, false},
    DivisionCase{"ShorterQuotient", 956, 23, 4, "13", k956by23,
                 "Odgovor 4 z ostankom 13 je napacen: 1 t od 3 t", 3, 1, false},
    DivisionCase{"EmptyQuotient", 956, 23, Answer(), "", k956by23,
                 "Odgovor / z ostankom / je napacen: 0 t od 3 t", 3, 0, false},
    DivisionCase{"UnreadableQuotient", 956, 23, Answer::Unreadable("4l"), "13", k956by23,
                 "Odgovor 4l z ostankom 13 je napacen: 0 t od 3 t", 3, 0, false},
    // A remainder of 0 keeps its 0 in front of the brought-down digit.
    DivisionCase{"ZeroQuotientDigits", 12345, 123, 100, "45", k12345by123,
                 "Odgovor 100 z ostankom 45 je pravilen: 4 t od 4 t", 4, 4, true},
    DivisionCase{"TypedZeroOffByOneFromOne", 12345, 123, 0, "", k12345by123,
                 "Odgovor 0 z ostankom / je napacen: 0,5 t od 4 t", 4, 0.5, false},
    DivisionCase{"EmptyQuotientNotOffByOne", 12345, 123, Answer(), "", k12345by123,
                 "Odgovor / z ostankom / je napacen: 0 t od 4 t", 4, 0, false},
    // 105 < 250: no line until the divisor first goes into the dividend.
    DivisionCase{"FirstPartialTooSmall", 10500, 250, 42, "0", {"10500_:_250_=_42", "__500", "____0"},
                 "Odgovor 42 z ostankom 0 je pravilen: 3 t od 3 t", 3, 3, true},
    DivisionCase{"SingleStep", 987, 10, 98, "7", {"987_:_10_=_98", "_87", "__7"},
                 "Odgovor 98 z ostankom 7 je pravilen: 3 t od 3 t", 3, 3, true},
    DivisionCase{"NegativeQuotient", 956, 23, -41, "13", k956by23,
                 "Odgovor -41 z ostankom 13 je napacen: 0 t od 3 t", 3, 0, false},
    // Read as a digit value, a minus sign would be -1, one below the exact
    // quotient 0 (never on a sheet); it is still not a digit off by one.
    DivisionCase{"MinusIsNotOffByOneFromZero", 12, 34, -1, "12", {"12_:_34_=_0"},
                 "Odgovor -1 z ostankom 12 je napacen: 0 t od 2 t", 2, 0, false},
    DivisionCase{"SmallestQuotient", 99999, 100, std::numeric_limits<std::int32_t>::min(), "99",
                 {"99999_:_100_=_999", "_999", "__999", "___99"},
                 "Odgovor -2147483648 z ostankom 99 je napacen: 0 t od 4 t", 4, 0, false},
    DivisionCase{"LargestQuotient", 99999, 100, std::numeric_limits<std::int32_t>::max(), "99",
                 {"99999_:_100_=_999", "_999", "__999", "___99"},
                 "Odgovor 2147483647 z ostankom 99 je napacen: 0 t od 4 t", 4, 0, false},
    DivisionCase{"AnyRemainderText", 956, 23, 41, "\u010D\t\U0001F600", k956by23,
                 "Odgovor 41 z ostankom \u010D\t\U0001F600 je napacen: 2 t od 3 t", 3, 2, false}),
    RowName());
// clang-format on

TEST(DivisionCheckWithPoint, VerdictUsesPoint)
{
    // Declared before the check is run, so that the verdict is built under this locale.
    ScopedDefaultLocale locale{PointLocale()};
    CountedCheck counted;
    // The 4 matches and the 2 is one off, which earns 1.5 and puts the separator in the earned
    // points; the possible 3 is whole and is written without one.
    counted.Take(CheckDivision(956, 23, 42, QStringLiteral("13")));
    EXPECT_EQ(counted.Texts().back(), QStringLiteral("Odgovor 42 z ostankom 13 je napacen: 1.5 t od 3 t"));
}

}  // namespace
}  // namespace kvizomat::test
