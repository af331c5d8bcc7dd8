// SPDX-License-Identifier: GPL-3.0-or-later
// Each exercise's boxes read the way its check expects them, then the tally
// and the grade.
#include "scoring/SheetGrading.h"

#include "scoring/AnswerText.h"

namespace kvizomat {

namespace {

// Chooses the check by operation and passes on just the boxes that operation uses: the partial
// products are read for a multiplication, the remainder for a division. Text in another box has no
// effect on the result.
CheckResult CheckExercise(Operation operation, const Operands& o, const ExerciseAnswer& answer)
{
    switch (operation) {
    case Operation::Addition:
        return CheckAddition(o.first, o.second, ReadAnswer(answer.result));
    case Operation::Subtraction:
        return CheckSubtraction(o.first, o.second, ReadAnswer(answer.result));
    case Operation::Multiplication:
        return CheckMultiplication(o.first, o.second, ReadAnswer(answer.result), Lines(answer.partials));
    case Operation::Division:
        return CheckDivision(o.first, o.second, ReadAnswer(answer.result),
                             TrimSpacesAndControls(FirstLine(answer.remainder)).toString());
    }
    // Not reached from CheckSheet: exercises 0 to 7 halved give 0 to 3, the four operations.
    return {};
}

}  // namespace

GradedSheet CheckSheet(const SheetSnapshot& sheet, const GradingScale& scale)
{
    GradedSheet graded;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        // One index picks operation, operands and answer, so all three must share sheet order: 5 /
        // 2 = 2 is Multiplication, with mul1 and answers[5].
        graded.checks[i] = CheckExercise(OperationOf(i), sheet.exercises[i], sheet.answers[i]);
        graded.tally.Count(graded.checks[i]);
    }
    // Needs the complete totals, so it follows the loop.
    graded.tally.ScorePercent = ScorePercentOf(graded.tally.PointsEarned, graded.tally.PointsPossible);
    graded.grade = GradeOf(graded.tally.ScorePercent, scale);
    graded.scale = scale;
    graded.pupilName = sheet.pupilName;
    graded.solvingTime = sheet.solvingTime;
    return graded;
}

}  // namespace kvizomat
