// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet the benchmarks grade: one drawn sheet filled in the way a pupil
// who knows the work fills it, with a slip or two so the wrong-answer paths run.
#pragma once

#include "report/ReportAssembly.h"
#include "sheet/ExerciseSheet.h"

#include <cstdint>

namespace kvizomat::bench {

// A sheet drawn from seed and answered: right sums, differences and
// quotients, one wrong digit in the second addition, every partial product
// and both products, one remainder off by one.
SheetSnapshot FilledSheet(std::uint32_t seed);
// The same answers for a sheet already drawn (the window's own sheet).
SheetSnapshot AnswerSheet(const ExerciseSet& exercises);

}  // namespace kvizomat::bench
