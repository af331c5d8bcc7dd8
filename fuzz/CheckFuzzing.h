// The frame the four check targets share: operands drawn within the sheet's
// ranges, an answer that is sometimes exact, near or anything at all, and the
// invariants every check keeps whatever the pupil typed.
#pragma once

#include "FuzzSupport.h"
#include "scoring/Checks.h"

#include <cmath>
#include <limits>

namespace kvizomat::fuzz {

// One of the sheet's operands: strictly between lo and hi, as the generator draws.
inline std::int32_t Operand(FuzzedDataProvider& data, std::int32_t lo, std::int32_t hi)
{
    return data.ConsumeIntegralInRange<std::int32_t>(lo + 1, hi - 1);
}

// Right answers and near misses are what pupils type; a blind fuzzer would
// almost never hit them, so they get their own share of the inputs.
inline std::int32_t Answer(FuzzedDataProvider& data, std::int64_t exact)
{
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return static_cast<std::int32_t>(exact);
    case 1:
        return static_cast<std::int32_t>(exact + data.ConsumeIntegralInRange<std::int64_t>(-1000, 1000));
    default:
        return data.ConsumeIntegral<std::int32_t>();
    }
}

struct CheckRun {
    CountingPage page;
    ReportCursor cursor{20, 45, 5, 120, 0, 45};
    ScoreTally tally;
    CheckTarget target() { return {page, cursor, tally}; }
};

// What every check keeps: one count grows, points in halves with earned never
// above possible, the cursor one LineStep further per written line, and each
// line at its own step below the last in the cursor's column.
// fullMarksWhenRight: whether a right verdict means every point; a right
// product earns its point whatever the partial products were.
inline void RequireCheckInvariants(const CheckRun& run, int expectedLines, bool expectedRight,
                                   bool fullMarksWhenRight = true)
{
    const ScoreTally& t = run.tally;
    FUZZ_REQUIRE(t.CorrectCount + t.WrongCount == 1, "exactly one count grows");
    FUZZ_REQUIRE(t.CorrectCount == (expectedRight ? 1 : 0), "the verdict follows the exact result");
    FUZZ_REQUIRE(t.PointsPossible > 0, "something can be earned");
    FUZZ_REQUIRE(t.PointsEarned >= 0 && t.PointsEarned <= t.PointsPossible, "earned within possible");
    FUZZ_REQUIRE(!expectedRight || !fullMarksWhenRight || t.PointsEarned == t.PointsPossible, "a right answer earns everything");
    FUZZ_REQUIRE(std::floor(t.PointsEarned * 2) == t.PointsEarned * 2, "points in halves");
    FUZZ_REQUIRE(static_cast<int>(run.page.texts.size()) == expectedLines, "the stated number of lines");
    FUZZ_REQUIRE(run.cursor.Y == 45 + expectedLines * 5, "the cursor advances by the lines written");
    FUZZ_REQUIRE(run.cursor.X == 20, "the column stays");
    for (std::size_t i = 0; i < run.page.texts.size(); ++i) {
        FUZZ_REQUIRE(run.page.texts[i].x == 20.0f, "every line in the cursor's column");
        FUZZ_REQUIRE(run.page.texts[i].y == static_cast<float>(45 + 5 * static_cast<int>(i + 1)),
                     "every line one step below the last");
    }
}

}  // namespace kvizomat::fuzz
