// SPDX-License-Identifier: GPL-3.0-or-later
// The report's closing texts: the summary line, the grade and the grading
// scale. The grade itself is chosen by grading (GradedSheet::grade).
#pragma once

#include "scoring/GradingScale.h"
#include "scoring/ScoreTally.h"

#include <QChar>
#include <QString>

namespace kvizomat {

// A limit as the scale line prints it: "45" for a whole percent, else one
// decimal after the separator given ("45,5").
QString LimitPercentText(int limitTenths, QChar decimalSeparator);

// "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)"
QString SummaryText(const ScoreTally& tally);
// A grade as printed: "Ocena: Odlicno(5)" ...
QString GradeText(int grade);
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
