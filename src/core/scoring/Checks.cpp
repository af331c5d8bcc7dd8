// The addition and subtraction checks: both write three aligned column lines
// with a rule above the last, and both score half a point per digit of the
// exact result that the pupil's answer has in the same place.
#include "scoring/Checks.h"

#include "scoring/CheckDrawing.h"
#include "scoring/NumberText.h"

#include <array>

namespace kvizomat {

namespace {

struct ColumnExercise {
    std::array<QString, 3> lines;  // the two operands and the exact result
    std::int64_t width = 0;        // characters the rule spans
    std::int64_t result = 0;
};

void JudgeAndWrite(CheckTarget target, const ColumnExercise& exercise, std::int32_t answer)
{
    const QString exact = QString::number(exercise.result);
    const double possible = 0.5 * static_cast<double>(exact.size());
    const bool right = answer == exercise.result;
    const double earned =
        right ? possible : 0.5 * static_cast<double>(check::AgreeingPlaces(exact, answer));

    ScoreTally& tally = target.tally;
    tally.PointsPossible += possible;
    (right ? tally.CorrectCount : tally.WrongCount) += 1;
    tally.PointsEarned += earned;

    check::WriteLine(target, exercise.lines[0]);
    check::WriteLine(target, exercise.lines[1]);
    check::WriteLine(target, exercise.lines[2]);
    check::DrawRule(target, 1, exercise.width);
    check::WriteLine(target, QStringLiteral("Odgovor ") + QString::number(answer)
                                 + check::VerdictTail(right, earned, possible));
}

}  // namespace

void CheckAddition(CheckTarget target, std::int32_t a, std::int32_t b, std::int32_t answer)
{
    const std::int64_t sum = std::int64_t{a} + b;
    const std::int64_t n = DigitCount(static_cast<double>(sum));
    const std::int64_t na = DigitCount(a);
    const std::int64_t nb = DigitCount(b);

    // The sum is the widest number; the first column is kept for the signs.
    ColumnExercise exercise;
    exercise.lines[0] = check::Spaces(n + 2 - na) + QString::number(a);
    exercise.lines[1] = u'+' + check::Spaces(n + 1 - nb) + QString::number(b);
    exercise.lines[2] = QStringLiteral("= ") + QString::number(sum);
    exercise.width = n + 2;
    exercise.result = sum;
    JudgeAndWrite(target, exercise, answer);
}

void CheckSubtraction(CheckTarget target, std::int32_t a, std::int32_t b, std::int32_t answer)
{
    const std::int64_t difference = std::int64_t{a} - b;
    const std::int64_t na = DigitCount(a);
    const std::int64_t nb = DigitCount(b);
    const std::int64_t nd = DigitCount(static_cast<double>(difference));

    // The minuend is the widest number, so it sets the width and the
    // difference is right-aligned under it.
    ColumnExercise exercise;
    exercise.lines[0] = QStringLiteral("  ") + QString::number(a);
    exercise.lines[1] = u'-' + check::Spaces(na + 1 - nb) + QString::number(b);
    exercise.lines[2] = u'=' + check::Spaces(na + 1 - nd) + QString::number(difference);
    exercise.width = na + 2;
    exercise.result = difference;
    JudgeAndWrite(target, exercise, answer);
}

}  // namespace kvizomat
