// SPDX-License-Identifier: GPL-3.0-or-later
// The report checked against itself once its lines are read (ReportPageParser.cpp):
// figures that do not agree with each other mean a page made to look like a
// report, or one whose summary was changed.
#pragma once

#include "ReportRecord.h"

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace kvizomat::reader {

// One step of the scale line: a grade, the points that reach it as printed
// and its limit.
struct ScaleStep {
    int grade = 0;
    QString pointsText;  // with a decimal comma
    int tenths = 0;      // of a percent
};

// What a column shows of its exercise's verdict.
struct Verdict {
    enum class Kind {
        Read,     // whole: right or wrong, and its points
        Cut,      // cut off at the column's end by the writer of reports saved before
        Missing,  // no verdict where the writer puts one
    } kind = Kind::Missing;
    ExercisePoints points;
    bool right = false;
    std::size_t at = 0;  // where "je" stands in the column, when Read
};

// The summary against itself: eight exercises, the percent as the points
// give it (cut to two decimals), the grade as the printed scale gives it, a
// scale that rises, and the scale's points as the possible points give them.
// The scale is the report's own, whichever school set it; set in r.scale when
// all agree.
bool SummaryConsistent(ReportRecord& r, const std::vector<ScaleStep>& steps);

// The verdicts against the summary: their points add up to it and as many
// say "je pravilen" as it counts right. Where a report saved before shows a
// verdict cut off, the ones it shows must fit within the summary. The
// exercises' points, when all eight were read, are set in r.operations.
bool VerdictsAgree(const std::array<std::array<Verdict, 2>, kOperationCount>& verdicts, ReportRecord& r);

// "0:12:34", "1.02.03": hours, then minutes and seconds below 60, with the
// one separator the regional settings put between them.
bool RealSolvingTime(const QString& text);

}  // namespace kvizomat::reader
