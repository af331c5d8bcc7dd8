// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's twelve answer boxes in the order the pupil meets them, for the
// tests that write a sheet's answers as one row of texts. The window's own
// order is its exercise table; this is the same order written out.
#pragma once

#include "scoring/SheetGrading.h"

#include <array>
#include <cstddef>

namespace kvizomat::test {

// One for each addition and subtraction, the partial products and then the
// product of each multiplication, the quotient and then the remainder of
// each division.
inline constexpr std::size_t kAnswerBoxCount = 12;

inline std::array<QString*, kAnswerBoxCount> BoxesInOrder(std::array<ExerciseAnswer, kExerciseCount>& answers)
{
    std::array<QString*, kAnswerBoxCount> boxes{};
    std::size_t box = 0;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        ExerciseAnswer& a = answers[i];
        if (OperationOf(i) == Operation::Multiplication)
            boxes[box++] = &a.partials;
        boxes[box++] = &a.result;
        if (OperationOf(i) == Operation::Division)
            boxes[box++] = &a.remainder;
    }
    return boxes;
}

}  // namespace kvizomat::test
