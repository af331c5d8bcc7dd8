// SPDX-License-Identifier: GPL-3.0-or-later
// Each exercise of a report worked out again from the operands it prints and
// graded again with the pupil's program's own checks: a report whose sums or
// points were changed by hand, however consistently with its summary, no
// longer agrees with its own exercises.
#pragma once

#include "ReportRecord.h"

#include <QString>

namespace kvizomat::reader {

// Empty when every exercise of the record agrees with what the pupil's
// program would have printed for it; otherwise why not, naming the first
// exercise that does not. A record without its exercises has nothing to check.
QString CheckExercises(const ReportRecord& record);

}  // namespace kvizomat::reader
