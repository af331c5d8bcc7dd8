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
// The least points, to one decimal, whose share of pointsPossible reaches a
// limit of `limitTenths` tenths of a percent: a score of that many points or
// more gets the grade, any less does not. Exact wherever the possible points
// are whole or halves, as on every sheet (22,5 possible at 78 % is 17,6;
// 20 possible at 45 % is exactly 9,0).
double LeastPointsFor(double pointsPossible, int limitTenths);
// The grading scale: for each grade from 2 up, the least points that earn it
// and its limit in percent.
QString GradingScaleText(double pointsPossible);

}  // namespace kvizomat
