// SPDX-License-Identifier: GPL-3.0-or-later
// Where the graded report puts things: the page layout in whole millimetres
// from the top-left corner of the page, the writing position and the text
// styles. The class overview reads saved reports by the same measures.
#pragma once

#include "report/ReportWords.h"

#include <QtGlobal>

#include <cstdint>

namespace kvizomat {

namespace layout {

constexpr std::int32_t kLeftMargin = 20;  // the left column and every full-width line
constexpr std::int32_t kTitleBaseline = 20;
constexpr std::int32_t kPupilBaseline = kTitleBaseline + words::kNameBelowTitleMm;
constexpr std::int32_t kSectionsTop = 30;  // the first heading stands a line step below
constexpr std::int32_t kLineStep = 5;
constexpr std::int32_t kColumnOffset = 120;    // the right column starts this far right of the left
constexpr std::int32_t kGapAfterRow = 2;       // below a row of two exercises
constexpr std::int32_t kGapBeforeSummary = 5;  // below the last row
constexpr std::int32_t kGradeX = 155;          // the grade, on the summary's baseline

// Courier at 12 points, the exercises' font, is 0.6 x 12 pt = 2.54 mm a
// character.
constexpr double kExerciseCharacterMm = 0.6 * 12 * 25.4 / 72;
// The rules under the exercises are measured in characters of 2.7 mm, a
// little wider than the font's, so a rule reaches past the last digit.
constexpr double kRuleCharacterMm = 2.7;
// PDF points, not millimetres: a hairline.
constexpr float kRuleWidth = 0.2f;

// What the exercise lines may fill: a left-column line keeps 2 mm from the
// right column, a right-column line 10 mm from the page's right edge.
constexpr double kPageWidthMm = 297;
constexpr double kGapBeforeRightColumn = 2;
constexpr double kRightPageMargin = 10;
constexpr qsizetype kLeftColumnCharacters = static_cast<qsizetype>((kColumnOffset - kGapBeforeRightColumn)
                                                                   / kExerciseCharacterMm);
constexpr qsizetype kRightColumnCharacters = static_cast<qsizetype>(
    (kPageWidthMm - kRightPageMargin - kLeftMargin - kColumnOffset) / kExerciseCharacterMm);
static_assert(kLeftColumnCharacters == 46 && kRightColumnCharacters == 57);

// A long line shows in at most this many pieces, and in fewer where the
// grading scale at the bottom would otherwise stand lower than on the
// tallest sheet without long lines: 9 mm above the page's lower edge, which
// every printer prints.
constexpr qsizetype kMostPiecesOfALine = 3;
constexpr std::int32_t kLowestBaseline = 201;

}  // namespace layout

// Where the report writes next, in whole millimetres. Y is the baseline of the
// line written last; an exercise's lines stand LineStep apart.
struct ReportCursor {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t LineStep = 0;
    std::int32_t ColumnOffset = 0;
};

struct TextStyle {
    std::int32_t FontIndex = 0;
    std::int32_t FontSize = 0;  // points
};

// The nine text styles of the report over three standard fonts.
struct ReportFonts {
    TextStyle TitleFont;
    TextStyle SectionFont;
    TextStyle PupilFont;
    TextStyle ExerciseFont;
    TextStyle SummaryFont;
    TextStyle GradeFont;
    TextStyle TimeFont;
    TextStyle ScaleFont;
    TextStyle CriterionFont;
};

}  // namespace kvizomat
