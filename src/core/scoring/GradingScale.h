// SPDX-License-Identifier: GPL-3.0-or-later
// The grading scale and the grade it gives a share of the points.
#pragma once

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

}  // namespace kvizomat
