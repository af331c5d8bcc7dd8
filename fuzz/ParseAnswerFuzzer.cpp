// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an answer box from any text it can hold: never crashes, reads back
// every number it writes, plain or in groups of three, shows a blank box as
// "/" and "0" only for a typed zero, and only ever finds a number that the
// first line spells out.
#include "CheckFuzzing.h"

#include <cstdlib>

using namespace kvizomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const auto number = data.ConsumeIntegral<std::int32_t>();
    const QString text = fuzz::ConsumeText(data, 4096);

    FUZZ_REQUIRE(ParseAnswer(QString::number(number)) == number, "a written number reads back");
    FUZZ_REQUIRE(ParseAnswer(QStringLiteral("  ") + QString::number(number) + QStringLiteral(" \n")) == number,
                 "blanks around a number are skipped");
    FUZZ_REQUIRE(ParseAnswer(fuzz::Grouped(number)) == number, "a grouped number reads back");

    const Answer answer = ReadAnswer(text);
    fuzz::RequireAnswerShown(text, answer);
    FUZZ_REQUIRE(ReadAnswer(QStringLiteral(" ") + text) == answer, "a leading blank changes nothing");
    if (answer.isNumber()) {
        // The digits of the value stand in the first line, perhaps behind
        // zeros and split into groups.
        const QString digits = QString::number(std::llabs(std::int64_t{answer.number()}));
        FUZZ_REQUIRE(WithoutDigitGroups(TrimSpacesAndControls(FirstLine(text)).toString().remove(u'-').remove(u'+'))
                         .contains(digits),
                     "the value is spelled out in the first line");
    }
    return 0;
}
