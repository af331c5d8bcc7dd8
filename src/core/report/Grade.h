// SPDX-License-Identifier: GPL-3.0-or-later
// The grading policy and the report's closing texts: the share of points,
// the summary line, the grade and the grading scale.
#pragma once

#include "scoring/ScoreTally.h"

#include <QString>

#include <array>

namespace kvizomat {

// One passing grade and the share of the possible points from which it is
// given; a share below every limit gets grade 1.
struct GradeLimit {
    int percent;
    int grade;
};

// Lowest first. The grade text and the scale line both read this table.
inline constexpr GradeLimit kGradeLimits[] = {
    {45, 2},
    {64, 3},
    {78, 4},
    {90, 5},
};

// A grading scale as a school sets it: the lowest share of the possible
// points, in tenths of a percent, from which grades 2, 3, 4 and 5 are given
// (45 % is 450). Strictly increasing, above 0 and at most 1000. The default
// is the table above.
struct GradingScale {
    std::array<int, 4> tenths{450, 640, 780, 900};
    bool operator==(const GradingScale&) const = default;
};

// "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)"
QString SummaryText(const ScoreTally& tally);
// The grade for a percentage ("Ocena: Odlicno(5)" ...); a limit itself gets the higher grade.
QString GradeText(double scorePercent);
// The point limits of the grades, cut to one decimal.
QString GradingScaleText(double pointsPossible);

}  // namespace kvizomat
