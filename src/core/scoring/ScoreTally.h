// The running score of one grading run.
#pragma once

#include <cstdint>

namespace kvizomat {

struct ScoreTally {
    std::int32_t CorrectCount = 0;
    std::int32_t WrongCount = 0;
    double ScorePercent = 0;
    double PointsEarned = 0;
    double PointsPossible = 0;
};

}  // namespace kvizomat
