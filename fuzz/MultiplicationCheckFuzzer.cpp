// SPDX-License-Identifier: GPL-3.0-or-later
// CheckMultiplication with the sheet's operand ranges, any product and any
// partial-product box: true partial products, repeats, blanks and junk mixed.
#include "CheckFuzzing.h"

using namespace kvizomat;

// Draws the operands, the product box and up to twelve partial-product lines from the fuzz bytes,
// runs the check once and holds its result against values worked out here. The order of the draws
// decides what a saved input means, so changing it gives old corpus files another meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const Operands o = fuzz::SheetOperands(data, Operation::Multiplication);
    const std::int32_t a = o.first;
    const std::int32_t b = o.second;
    // One factor is widened first, so the multiplication itself runs in 64 bits.
    const std::int64_t product = std::int64_t{a} * b;
    const QString box = fuzz::AnswerBox(data, product);
    const Answer answer = ReadAnswer(box);

    const QString multiplier = QString::number(b);
    QStringList lines;
    const int lineCount = data.ConsumeIntegralInRange<int>(0, 12);
    for (int i = 0; i < lineCount; ++i) {
        if (data.ConsumeBool()) {
            // A true partial product, perhaps padded the way pupils align them.
            const auto digit = multiplier.at(data.ConsumeIntegralInRange<qsizetype>(0, multiplier.size() - 1));
            // With a = 347 and b = 26, picking the digit 2 gives 694, without the shift by its
            // place.
            const std::int64_t partial = std::int64_t{a} * digit.digitValue();
            lines.append(QString(data.ConsumeIntegralInRange<int>(0, 3), u' ')
                         + (data.ConsumeBool() ? fuzz::Grouped(partial) : QString::number(partial)));
        } else {
            lines.append(fuzz::ConsumeText(data, 64));
        }
    }

    const fuzz::CheckRun run(CheckMultiplication(a, b, answer, lines));
    const int nb = static_cast<int>(multiplier.size());
    const bool right = answer.isNumber() && answer.number() == product;
    // The last argument is false because a right product may come with wrong or no partials and
    // then earns less than everything.
    fuzz::RequireCheckInvariants(run, nb + 4, right, false);
    FUZZ_REQUIRE(!right || run.tally.PointsEarned >= 1, "a right product earns its point");
    // Without a number for the product, only the partial products earn.
    const bool blank = fuzz::RequireAnswerShown(box, answer);
    // For a two-digit multiplier the partial products bring at most 1 point.
    FUZZ_REQUIRE(answer.isNumber() || run.tally.PointsEarned <= 0.5 * nb, "only a number earns the product's points");
    FUZZ_REQUIRE(right || run.result.verdict().startsWith(QStringLiteral("Odgovor ") + answer.shown() + u' '),
                 "the verdict names the product as shown");
    // Stays true for an empty list as well as for lines of blanks only.
    bool noPartials = true;
    for (const QString& line : lines)
        noPartials = noPartials && TrimSpacesAndControls(line).isEmpty();
    if (noPartials) {
        FUZZ_REQUIRE(run.result.lines.back() == QStringLiteral("Postopek: / "), "a blank box shows /");
        FUZZ_REQUIRE(!blank || run.tally.PointsEarned == 0, "blank boxes earn nothing");
    }
    // Multiples of a half are exact in floating point, so == holds: two digits make 2 points,
    // three make 2.5.
    FUZZ_REQUIRE(run.tally.PointsPossible == 0.5 * nb + 1, "half a point per partial product, one for the product");
    FUZZ_REQUIRE(run.result.rules.size() == 2, "a rule under the factors and above the product");
    return 0;
}
