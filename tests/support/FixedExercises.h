// SPDX-License-Identifier: GPL-3.0-or-later
// The one fixed sheet the report tests lay out: every kind of exercise with
// carries, borrows across zeros, a zero partial product and a remainder.
#pragma once

#include "sheet/ExerciseSheet.h"

namespace kvizomat::test {

inline ExerciseSet FixedExercises()
{
    ExerciseSet e;
    e.add0 = {4567, 389};
    e.add1 = {123456, 65432};
    e.sub0 = {5003, 478};
    e.sub1 = {700000, 12000};
    e.mul0 = {345, 207};
    e.mul1 = {12345, 6789};
    e.div0 = {956, 23};
    e.div1 = {12345, 123};
    return e;
}

}  // namespace kvizomat::test
