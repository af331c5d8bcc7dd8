// SPDX-License-Identifier: GPL-3.0-or-later
// ParseAnswer on any text a box can hold: never crashes, reads back every
// number it writes, and only ever returns a number the text spells out.
#include "FuzzSupport.h"
#include "scoring/AnswerText.h"

#include <cstdlib>

using namespace kvizomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const auto number = data.ConsumeIntegral<std::int32_t>();
    const QString text = fuzz::ConsumeText(data, 4096);

    FUZZ_REQUIRE(ParseAnswer(QString::number(number)) == number, "a written number reads back");
    FUZZ_REQUIRE(ParseAnswer(QStringLiteral("  ") + QString::number(number)) == number,
                 "leading blanks are skipped");

    const std::int32_t value = ParseAnswer(text);
    FUZZ_REQUIRE(ParseAnswer(QStringLiteral(" ") + text) == value, "a leading blank changes nothing");
    if (value != 0) {
        // The digits of the value stand in the text, perhaps behind zeros.
        const QString digits = QString::number(std::llabs(std::int64_t{value}));
        FUZZ_REQUIRE(text.contains(digits), "the value is spelled out in the text");
        FUZZ_REQUIRE(!text.contains(u'\n'), "a second line never makes a number");
    }
    return 0;
}
