// SPDX-License-Identifier: GPL-3.0-or-later
// Grading a whole sheet: the window's answer boxes in, the eight checks, the
// tally and the grade out. The report only lays out what this returns.
#pragma once

#include "scoring/Checks.h"
#include "scoring/GradingScale.h"
#include "scoring/ScoreTally.h"
#include "sheet/ExerciseSheet.h"

#include <QString>

#include <array>

namespace kvizomat {

// One exercise's answer boxes, whole texts as typed. Which boxes an exercise
// has depends on its operation; the others stay empty.
struct ExerciseAnswer {
    QString result;     // the sum, difference, product or quotient; its first line counts
    QString partials;   // a multiplication's partial products, every line
    QString remainder;  // a division's remainder; its first line counts
};

// Everything grading and the report read from the window, at the moment of the press.
struct SheetSnapshot {
    ExerciseSet exercises;                               // as drawn at Start
    std::array<ExerciseAnswer, kExerciseCount> answers;  // in sheet order
    QString pupilName;                                   // the name box, unchanged
    QString solvingTime;                                 // the clock label, unchanged
};

// A graded sheet: what the report shows.
struct GradedSheet {
    std::array<CheckResult, kExerciseCount> checks;  // in sheet order
    ScoreTally tally;                                // all eight counted, with the percentage
    int grade = 1;                                   // 1 to 5: the percentage on the scale
    GradingScale scale;                              // the scale it was graded on
    QString pupilName;
    QString solvingTime;
};

// Runs the eight checks on the sheet's answers, counts them and grades the
// share of points on the scale.
GradedSheet CheckSheet(const SheetSnapshot& sheet, const GradingScale& scale = GradingScale{});

}  // namespace kvizomat
