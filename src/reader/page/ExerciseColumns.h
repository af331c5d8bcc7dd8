// SPDX-License-Identifier: GPL-3.0-or-later
// The eight worked exercises of a report page: under each operation's
// heading, two exercises side by side, each ending in its verdict.
#pragma once

#include "PageLines.h"
#include "ReportConsistency.h"
#include "ReportRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace kvizomat::reader {

struct ExercisesRead {
    std::array<std::array<Verdict, 2>, kOperationCount> verdicts{};
    // Empty when any of the eight could not be read whole.
    std::optional<std::array<ExerciseRecord, kExerciseCount>> exercises;
};

// Each operation's heading, then its two exercises side by side down to the
// next heading or the summary: the upper exercise's verdict in the left
// column, the lower one's in the right. Empty when a heading is missing.
std::optional<ExercisesRead> ParseExercises(const std::vector<PageLine>& lines, std::size_t from, std::size_t summary);

}  // namespace kvizomat::reader
