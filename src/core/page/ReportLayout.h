// SPDX-License-Identifier: GPL-3.0-or-later
// The writing position and the text styles of the graded report.
#pragma once

#include <cstdint>

namespace kvizomat {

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

// The eight text styles of the report over three standard fonts.
struct ReportFonts {
    TextStyle TitleFont;
    TextStyle SectionFont;
    TextStyle PupilFont;
    TextStyle ExerciseFont;
    TextStyle SummaryFont;
    TextStyle TimeFont;
    TextStyle ScaleFont;
    TextStyle CriterionFont;
};

}  // namespace kvizomat
