// SPDX-License-Identifier: GPL-3.0-or-later
// CheckSubtraction with both of the sheet's operand ranges (minuend not below
// the subtrahend, as the sheet draws them) and any answer.
#include "CheckFuzzing.h"

#include <utility>

using namespace kvizomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool wide = data.ConsumeBool();
    std::int32_t a = wide ? fuzz::Operand(data, 200000, 1000000) : fuzz::Operand(data, 2000, 10000);
    std::int32_t b = wide ? fuzz::Operand(data, 10000, 100000) : fuzz::Operand(data, 100, 1000);
    if (a < b)
        std::swap(a, b);
    const std::int32_t answer = fuzz::Answer(data, std::int64_t{a} - b);

    const fuzz::CheckRun run(CheckSubtraction(a, b, answer));
    fuzz::RequireCheckInvariants(run, 4, answer == std::int64_t{a} - b);
    FUZZ_REQUIRE(run.result.rules.size() == 1, "one rule above the difference");
    return 0;
}
