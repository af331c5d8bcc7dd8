// SPDX-License-Identifier: GPL-3.0-or-later
// CheckDivision with the sheet's operand ranges, any quotient and any
// remainder text.
#include "CheckFuzzing.h"

using namespace kvizomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const Operands o = fuzz::SheetOperands(data, Operation::Division);
    const std::int32_t a = o.first;
    const std::int32_t b = o.second;
    const QString box = fuzz::AnswerBox(data, a / b);
    const Answer quotient = ReadAnswer(box);
    const QString remainder = data.ConsumeBool() ? QString::number(a % b) : fuzz::ConsumeText(data, 64);

    const fuzz::CheckRun run(CheckDivision(a, b, quotient, remainder));
    // One step line per digit of the quotient (the sheet's dividend always
    // holds the divisor at least once), the exercise line and the verdict.
    const int steps = static_cast<int>(QString::number(a / b).size());
    fuzz::RequireCheckInvariants(run, steps + 2,
                                 quotient.isNumber() && quotient.number() == a / b
                                     && WithoutDigitGroups(remainder) == QString::number(a % b));
    if (fuzz::RequireAnswerShown(box, quotient))
        FUZZ_REQUIRE(run.tally.PointsEarned == 0, "a blank box earns nothing");
    FUZZ_REQUIRE(quotient.isNumber() || run.tally.PointsEarned == 0, "only a number earns points");
    FUZZ_REQUIRE(run.result.verdict().startsWith(QStringLiteral("Odgovor ") + quotient.shown()
                                                 + QStringLiteral(" z ostankom ")),
                 "the verdict names the quotient as shown");
    return 0;
}
