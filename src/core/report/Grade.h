// SPDX-License-Identifier: GPL-3.0-or-later
// The grading policy and the report's closing texts: the share of points,
// the summary line, the grade and the grading scale.
#pragma once

#include "scoring/ScoreTally.h"

#include <QChar>
#include <QString>

#include <array>

namespace kvizomat {

// A grading scale as a school sets it: the lowest share of the possible
// points, in tenths of a percent, from which grades 2, 3, 4 and 5 are given
// (45 % is 450); a share below the first gets grade 1. The default is the
// scale of a machine without school settings, which the golden reports pin.
struct GradingScale {
    std::array<int, 4> tenths{450, 640, 780, 900};

    // Strictly increasing, above 0 and at most 1000 (100 %).
    bool Valid() const;
    bool operator==(const GradingScale&) const = default;
};

// The grade, 1 to 5, for a percentage; a limit itself gets the higher grade.
int GradeOf(double scorePercent, const GradingScale& scale);

// A limit as the scale line prints it: "45" for a whole percent, else one
// decimal after the separator given ("45,5").
QString LimitPercentText(int limitTenths, QChar decimalSeparator);

// "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)"
QString SummaryText(const ScoreTally& tally);
// The grade for a percentage: "Ocena: Odlicno(5)" ...
QString GradeText(double scorePercent, const GradingScale& scale);
// The least points, to one decimal, whose share of pointsPossible reaches a
// limit of `limitTenths` tenths of a percent: a score of that many points or
// more gets the grade, any less does not. Exact wherever the possible points
// are whole or halves, as on every sheet (22,5 possible at 78 % is 17,6;
// 20 possible at 45 % is exactly 9,0).
double LeastPointsFor(double pointsPossible, int limitTenths);
// The grading scale: for each grade from 2 up, the least points that earn it
// and its limit in percent, a one-decimal limit with the regional settings'
// decimal separator ("Zadostno(2) od 10,3 t (45,5 %); ...").
QString GradingScaleText(double pointsPossible, const GradingScale& scale);

}  // namespace kvizomat
