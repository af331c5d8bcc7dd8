// SPDX-License-Identifier: GPL-3.0-or-later
// The table of procedural errors: each rule on the worked examples it is
// known by, wrong answers matched to the rules that give them exactly, and
// wrong answers that no rule explains left unnamed.
#include "scoring/ProceduralErrors.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kvizomat {

// Failures name the error, not its bytes.
void PrintTo(ProceduralError error, std::ostream* os)
{
    *os << ProceduralErrorName(error).toString().toStdString();
}

namespace test {
namespace {

using E = ProceduralError;

// One rule's answer for one exercise; empty where the rule does not apply.
std::optional<std::int64_t> RuleAnswer(E error, std::int64_t a, std::int64_t b, std::int64_t q = 0)
{
    // There is no default branch, so compilers that check enum switches can warn when a new error
    // has no case here.
    switch (error) {
    case E::CarryForgotten:
        // Each column keeps only its units digit: in 95 + 17, 5 + 7 leaves 2 and 9 + 1 leaves 0,
        // so the answer is 2.
        return AddWithoutCarry(a, b);
    case E::LastCarryDropped:
        // Inner carries are still added and only the one out of the leftmost column is lost: 8183
        // + 1888 = 10071 becomes 71.
        return AddDroppingLastCarry(a, b);
    case E::SmallerFromLarger:
        // Takes the difference of the two digits whichever is on top: in 81 - 38, 8 - 1 gives 7
        // and 8 - 3 gives 5, so 57.
        return SubtractSmallerFromLarger(a, b);
    case E::BorrowNotPaidBack:
        // The units borrow ten but the next column is not reduced: 11 - 8 = 3 and 8 - 3 = 5 give
        // 53.
        return SubtractWithoutPayingBack(a, b);
    case E::BorrowStopsAtZero:
        // The first zero the borrow meets turns into 9 and the digit to its left is not reduced:
        // 305 - 9 gives 396, and 5003 - 8 gives 5095.
        return SubtractBorrowStoppingAtZero(a, b);
    case E::BorrowSkipsZero:
        // The opposite slip: zeros stay 0 and the first nonzero digit pays, so 305 - 9 gives 206
        // and 5003 - 8 gives 4005.
        return SubtractBorrowSkippingZero(a, b);
    case E::ZeroMinusNIsN:
        // Applies only to a zero that owes no borrow. In 140 - 21 the units give 1 and the answer
        // is 121, but in 305 - 19 the tens zero already owes one, so the result is the right 286.
        return SubtractZeroMinusNAsN(a, b);
    case E::PartialsNotShifted:
        // Adds the partial products as if they stood in one column: 23 + 92 = 115 for 23 x 14. A
        // one-digit multiplier has nothing to shift and gives no answer.
        return MultiplyWithoutShifting(a, b);
    case E::CarryDroppedInPartial:
        // Carries are dropped inside a partial product, but its leftmost product is written whole.
        // For 345 x 27 the partials are 680 and 2185, and with the right shift 6800 + 2185 = 8985.
        return MultiplyDroppingCarries(a, b);
    case E::QuotientZeroLeftOut:
        // Removes zeros inside and at the end of the quotient: 102 becomes 12, 210 becomes 21 and
        // 100 becomes 1.
        return DivideLeavingOutZeros(a, b);
    case E::QuotientTooSmall:
        // Uses the pupil's quotient: 956 - 23 x 40 leaves 36, which still holds another 23. A
        // quotient of 41 or more, or a negative one, gives no answer.
        return RemainderOfTooSmallQuotient(a, b, q);
    }
    return std::nullopt;
}

struct RuleCase {
    // Doubles as the generated test's name, so it has to be unique within the table and made of
    // letters and digits.
    const char* name;
    E error;
    std::int64_t a, b;
    // Empty where the rule has nothing to say, which is different from a rule that gives the right
    // answer, as in 123 + 456 = 579.
    std::optional<std::int64_t> expected;
    std::int64_t quotient = 0;  // the pupil's, for a too small quotient
};

std::ostream& operator<<(std::ostream& os, const RuleCase& c)
{
    return os << c.name;
}

class Rule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rule, GivesTheWorkedAnswer)
{
    const RuleCase& c = GetParam();
    // Both sides are optionals, so a rule that answers where none is expected fails just as a
    // wrong number does.
    EXPECT_EQ(RuleAnswer(c.error, c.a, c.b, c.quotient), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Rule, ::testing::Values(
    // the examples the literature gives
    RuleCase{"CarryForgotten95plus17", E::CarryForgotten, 95, 17, 2},
    RuleCase{"CarryForgotten8183plus588", E::CarryForgotten, 8183, 588, 8661},
    RuleCase{"LastCarryDropped95plus17", E::LastCarryDropped, 95, 17, 12},
    RuleCase{"SmallerFromLarger81minus38", E::SmallerFromLarger, 81, 38, 57},
    RuleCase{"BorrowNotPaidBack81minus38", E::BorrowNotPaidBack, 81, 38, 53},
    RuleCase{"BorrowStopsAtZero305minus9", E::BorrowStopsAtZero, 305, 9, 396},
    RuleCase{"BorrowSkipsZero305minus9", E::BorrowSkipsZero, 305, 9, 206},
    RuleCase{"ZeroMinusN140minus21", E::ZeroMinusNIsN, 140, 21, 121},
    RuleCase{"PartialsNotShifted23times14", E::PartialsNotShifted, 23, 14, 115},
    RuleCase{"CarryDropped23times4", E::CarryDroppedInPartial, 23, 4, 82},
    RuleCase{"ZeroLeftOut408by4", E::QuotientZeroLeftOut, 408, 4, 12},
    RuleCase{"TooSmall956by23", E::QuotientTooSmall, 956, 23, 36, 40},
    // where they reach further than the textbook example
    RuleCase{"LastCarryOnlyDroppedAtTheLeft", E::LastCarryDropped, 8183, 1888, 71},
    RuleCase{"BorrowStopsAtTheFirstOfTwoZeros", E::BorrowStopsAtZero, 5003, 8, 5095},
    RuleCase{"BorrowSkipsTwoZeros", E::BorrowSkipsZero, 5003, 8, 4005},
    RuleCase{"ZeroMinusNWithABorrowOwedIsRight", E::ZeroMinusNIsN, 305, 19, 286},
    RuleCase{"CarryDroppedInEachPartial", E::CarryDroppedInPartial, 345, 27, 8985},
    RuleCase{"LeftmostProductWrittenWhole", E::CarryDroppedInPartial, 95, 4, 360},
    RuleCase{"TrailingZeroOfQuotientLeftOut", E::QuotientZeroLeftOut, 840, 4, 21},
    RuleCase{"ZerosOfQuotientLeftOut", E::QuotientZeroLeftOut, 12345, 123, 1},
    // where there is nothing to go wrong: the right answer or no answer
    RuleCase{"NoCarryToForget", E::CarryForgotten, 123, 456, 579},
    RuleCase{"NoZeroToBorrowAcross", E::BorrowStopsAtZero, 81, 38, 43},
    RuleCase{"NothingToShiftUnderOneDigit", E::PartialsNotShifted, 23, 4, std::nullopt},
    RuleCase{"RightQuotientIsNotTooSmall", E::QuotientTooSmall, 956, 23, std::nullopt, 41},
    RuleCase{"LargerQuotientIsNotTooSmall", E::QuotientTooSmall, 956, 23, std::nullopt, 42},
    RuleCase{"NegativeQuotientIsNotTooSmall", E::QuotientTooSmall, 956, 23, std::nullopt, -1}
), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Rule, PupilsOwnPartialProductsAreAddedUnshifted)
{
    // 23 · 14 with a wrong second partial product (93 for 92)
    EXPECT_EQ(MultiplyWithoutShifting(23, 14, {23, 93}), 116);
}

struct MatchCase {
    const char* name;
    Operation op;
    std::int64_t a, b;
    // Holds the result, the remainder and the pupil's own partial products, in that order. An
    // empty result matches no rule.
    WrittenAnswer written;
    // Compared as a vector, so the order counts as well as the members. For 10 - 5 = 15 three
    // rules agree and have to come in the order listed.
    std::vector<E> expected;
};

std::ostream& operator<<(std::ostream& os, const MatchCase& c)
{
    return os << c.name;
}

class Match : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Match, NamesExactlyTheRulesThatGiveTheAnswer)
{
    const MatchCase& c = GetParam();
    // For division the remainder has to fit too: 408 : 4 = 12 is named with remainder 0 but not
    // with 3, and 956 : 23 = 40 only with remainder 36. Partial products the pupil wrote replace
    // the right ones, so 23 and 93 explain 116.
    EXPECT_EQ(MatchingErrors(c.op, c.a, c.b, c.written), c.expected);
}

using O = Operation;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Match, ::testing::Values(
    MatchCase{"CarryForgotten", O::Addition, 8183, 588, {8661, {}, {}}, {E::CarryForgotten}},
    MatchCase{"LastCarryDropped", O::Addition, 95, 17, {12, {}, {}}, {E::LastCarryDropped}},
    MatchCase{"SmallerFromLarger", O::Subtraction, 81, 38, {57, {}, {}}, {E::SmallerFromLarger}},
    MatchCase{"BorrowNotPaidBack", O::Subtraction, 81, 38, {53, {}, {}}, {E::BorrowNotPaidBack}},
    MatchCase{"BorrowStopsAtZero", O::Subtraction, 305, 9, {396, {}, {}}, {E::BorrowStopsAtZero}},
    MatchCase{"BorrowSkipsZeroAlsoLeavesItUnpaid", O::Subtraction, 305, 9, {206, {}, {}}, {E::BorrowSkipsZero}},
    // 140 − 21: the units column is the one where the two rules agree
    MatchCase{"ZeroMinusN", O::Subtraction, 140, 21, {121, {}, {}}, {E::SmallerFromLarger, E::ZeroMinusNIsN}},
    MatchCase{"ZeroMinusNAlone", O::Subtraction, 340, 81, {261, {}, {}}, {E::ZeroMinusNIsN}},
    // 10 − 5 → 15: three rules write the same answer, and all are named
    MatchCase{"ThreeRulesOneAnswer", O::Subtraction, 10, 5, {15, {}, {}},
              {E::SmallerFromLarger, E::BorrowNotPaidBack, E::ZeroMinusNIsN}},
    MatchCase{"PartialsNotShiftedRightOnes", O::Multiplication, 23, 14, {115, {}, {}}, {E::PartialsNotShifted}},
    MatchCase{"PartialsNotShiftedPupilsOwn", O::Multiplication, 23, 14, {116, {}, {23, 93}}, {E::PartialsNotShifted}},
    MatchCase{"CarryDroppedInPartial", O::Multiplication, 23, 4, {82, {}, {}}, {E::CarryDroppedInPartial}},
    MatchCase{"ZeroLeftOut", O::Division, 408, 4, {12, 0, {}}, {E::QuotientZeroLeftOut}},
    MatchCase{"ZeroLeftOutWithAWrongRemainder", O::Division, 408, 4, {12, 3, {}}, {}},
    MatchCase{"TooSmallQuotient", O::Division, 956, 23, {40, 36, {}}, {E::QuotientTooSmall}},
    MatchCase{"TooSmallQuotientBadRemainder", O::Division, 956, 23, {40, 13, {}}, {}},
    MatchCase{"TooSmallQuotientNoRemainder", O::Division, 956, 23, {40, std::nullopt, {}}, {}},
    // wrong answers that no rule explains
    MatchCase{"AdditionSlip", O::Addition, 95, 17, {113, {}, {}}, {}},
    MatchCase{"SubtractionSlip", O::Subtraction, 81, 38, {42, {}, {}}, {}},
    MatchCase{"MultiplicationSlip", O::Multiplication, 23, 14, {332, {}, {}}, {}},
    MatchCase{"DivisionSlip", O::Division, 408, 4, {101, 3, {}}, {}},
    MatchCase{"BlankAnswer", O::Addition, 95, 17, {std::nullopt, {}, {}}, {}},
    // a right answer is no error, even where a rule gives it too
    MatchCase{"RightAnswer", O::Addition, 123, 456, {579, {}, {}}, {}},
    MatchCase{"OperandsNoSheetHas", O::Addition, 1'000'000'000'000, 1, {1, {}, {}}, {}}
), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(WrittenNumber, ReadsWhatTheVerdictEchoes)
{
    EXPECT_EQ(WrittenNumber(u"4956"), 4956);
    // Blanks between digit groups are dropped before the number is read.
    EXPECT_EQ(WrittenNumber(u"1 234 567"), 1234567);
    EXPECT_EQ(WrittenNumber(u"/"), std::nullopt);
    // A shortened text is refused as a whole, since its leading digits alone would pass for a
    // different number.
    EXPECT_EQ(WrittenNumber(u"12…"), std::nullopt);
    EXPECT_EQ(WrittenNumber(u"-5"), std::nullopt);
    EXPECT_EQ(WrittenNumber(u""), std::nullopt);
    // These 19 digits would fit into 64 bits, so the refusal comes from a tighter limit than
    // overflow.
    EXPECT_EQ(WrittenNumber(u"1234567890123456789"), std::nullopt);
}

TEST(ProceduralErrorName, EveryErrorHasANameAndItsOperation)
{
    // Casting the index relies on the errors being numbered from 0 without gaps.
    for (std::size_t i = 0; i < kProceduralErrorCount; ++i) {
        const auto error = static_cast<E>(i);
        EXPECT_FALSE(ProceduralErrorName(error).isEmpty()) << i;
    }
    EXPECT_EQ(ProceduralErrorName(E::CarryForgotten), u"pozablja prenos pri seštevanju");
    EXPECT_EQ(OperationOfError(E::ZeroMinusNIsN), Operation::Subtraction);
    EXPECT_EQ(OperationOfError(E::QuotientTooSmall), Operation::Division);
}

}  // namespace
}  // namespace test
}  // namespace kvizomat
