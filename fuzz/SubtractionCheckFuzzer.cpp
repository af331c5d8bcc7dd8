// SPDX-License-Identifier: GPL-3.0-or-later
// CheckSubtraction with both of the sheet's operand ranges (minuend not below
// the subtrahend, as the sheet draws them) and any answer.
#include "CheckFuzzing.h"

#include <utility>

using namespace kvizomat;

// Draws the operands, then the box text, from one input, and holds the check's result for that
// answer against a difference worked out here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const Operands o = fuzz::SheetOperands(data, Operation::Subtraction);
    std::int32_t a = o.first;
    std::int32_t b = o.second;
    // A draw of 3 and 8 becomes 8 - 3, so the difference is never negative.
    if (a < b)
        std::swap(a, b);
    // Widened before subtracting, so no pair of 32-bit operands can overflow.
    const QString box = fuzz::AnswerBox(data, std::int64_t{a} - b);
    const Answer answer = ReadAnswer(box);

    const fuzz::CheckRun run(CheckSubtraction(a, b, answer));
    fuzz::RequireCheckInvariants(run, 4, answer.isNumber() && answer.number() == std::int64_t{a} - b);
    if (fuzz::RequireAnswerShown(box, answer))
        FUZZ_REQUIRE(run.tally.PointsEarned == 0, "a blank box earns nothing");
    FUZZ_REQUIRE(answer.isNumber() || run.tally.PointsEarned == 0, "only a number earns points");
    // The closing blank matters: without it a verdict naming 123 would pass for a shown 12.
    FUZZ_REQUIRE(run.result.verdict().startsWith(QStringLiteral("Odgovor ") + answer.shown() + u' '),
                 "the verdict names the answer as shown");
    FUZZ_REQUIRE(run.result.rules.size() == 1, "one rule above the difference");
    return 0;
}
