// SPDX-License-Identifier: GPL-3.0-or-later
// The grading scale's rule and the grade by it.
#include "scoring/GradingScale.h"

#include <cstddef>

namespace kvizomat {

bool GradingScale::Valid() const
{
    int below = 0;
    for (const int limit : tenths) {
        if (limit <= below || limit > 1000)
            return false;
        below = limit;
    }
    return true;
}

int GradeOf(double scorePercent, const GradingScale& scale)
{
    // Compared as the share is: in percent, with the limit's tenths as a
    // decimal fraction, so a whole limit compares exactly as before.
    int grade = 1;
    for (std::size_t k = 0; k < scale.tenths.size(); ++k)
        if (scorePercent >= scale.tenths[k] / 10.0)
            grade = static_cast<int>(k) + 2;
    return grade;
}

}  // namespace kvizomat
