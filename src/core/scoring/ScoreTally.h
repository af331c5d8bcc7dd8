// SPDX-License-Identifier: GPL-3.0-or-later
// The score of one grading run.
#pragma once

#include "scoring/Checks.h"

#include <cstdint>

namespace kvizomat {

struct ScoreTally {
    std::int32_t CorrectCount = 0;
    std::int32_t WrongCount = 0;
    double ScorePercent = 0;
    double PointsEarned = 0;
    double PointsPossible = 0;

    // Adds one check's points and one correct-or-wrong count.
    void Count(const CheckResult& check)
    {
        PointsPossible += check.possible;
        PointsEarned += check.earned;
        (check.right ? CorrectCount : WrongCount) += 1;
    }
};

// The share of the possible points earned, in percent.
inline double ScorePercentOf(double earned, double possible)
{
    // Nothing earned is 0 % without dividing, so an empty sheet never divides by zero.
    return earned == 0 ? 0 : earned * 100 / possible;
}

}  // namespace kvizomat
