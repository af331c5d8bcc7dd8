// SPDX-License-Identifier: GPL-3.0-or-later
// CheckMultiplication with the sheet's operand ranges, any product and any
// partial-product box: true partial products, repeats, blanks and junk mixed.
#include "CheckFuzzing.h"

using namespace kvizomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool wide = data.ConsumeBool();
    const std::int32_t a = wide ? fuzz::Operand(data, 10000, 100000) : fuzz::Operand(data, 100, 1000);
    const std::int32_t b = wide ? fuzz::Operand(data, 1000, 10000) : fuzz::Operand(data, 100, 1000);
    const std::int64_t product = std::int64_t{a} * b;
    const std::int32_t answer = fuzz::Answer(data, product);

    const QString multiplier = QString::number(b);
    QStringList lines;
    const int lineCount = data.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < lineCount; ++i) {
        if (data.ConsumeBool()) {
            // A true partial product, perhaps padded the way pupils align them.
            const auto digit = multiplier.at(data.ConsumeIntegralInRange<qsizetype>(0, multiplier.size() - 1));
            lines.append(QString(data.ConsumeIntegralInRange<int>(0, 3), u' ')
                         + QString::number(std::int64_t{a} * digit.digitValue()));
        } else {
            lines.append(fuzz::ConsumeText(data, 64));
        }
    }

    const fuzz::CheckRun run(CheckMultiplication(a, b, answer, lines));
    const int nb = static_cast<int>(multiplier.size());
    fuzz::RequireCheckInvariants(run, nb + 4, answer == product, false);
    FUZZ_REQUIRE(answer != product || run.tally.PointsEarned >= 1, "a right product earns its point");
    FUZZ_REQUIRE(run.tally.PointsPossible == 0.5 * nb + 1, "half a point per partial product, one for the product");
    FUZZ_REQUIRE(run.result.rules.size() == 2, "a rule under the factors and above the product");
    return 0;
}
