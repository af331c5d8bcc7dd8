// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a drawn sheet the way a pupil would and grading it with the pupil
// program's own report writer.
#include "ReportMaker.h"

#include "BoxOrder.h"

#include "report/ReportAssembly.h"
#include "sheet/AttemptClock.h"
#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"

#include <QLocale>
#include <QStringList>

#include <stdexcept>

namespace kvizomat::test {

namespace {

// Builds a filled-in sheet from an order and has it graded into a PDF. MakeReport calls
// AnsweredSheet, which takes the order's exercises or draws them from its seed, writes the right
// answers and then spoils chosen ones; the result goes to MakeGradedReport. The default locale
// must stay the same throughout, since the returned date and time texts are formatted from it
// after grading. Operands are widened to 64 bits before the arithmetic on them.
std::int64_t Number(std::int32_t n)
{
    return n;
}

// One line for each digit of the second factor, from the left and without shifting for place
// value: 345 * 207 gives 690, 0 and 2415. A zero digit keeps its line.
QString PartialProducts(const Operands& m)
{
    QStringList lines;
    for (QChar digit : QString::number(m.second))
        lines << QString::number(Number(m.first) * digit.digitValue());
    return lines.join(u'\n');
}

}  // namespace

SheetSnapshot AnsweredSheet(const ExerciseSet& e, const ReportOrder& order)
{
    SheetSnapshot s;
    s.exercises = e;
    s.pupilName = order.name;
    s.solvingTime = order.solvingTime;
    // Takes precedence over answers and fills the partial products and remainders too.
    if (order.everyBox) {
        for (QString* box : BoxesInOrder(s.answers))
            *box = *order.everyBox;
        return s;
    }
    const Answers answers = order.answers;
    if (answers == Answers::AllWrong)
        return s;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const std::int64_t a = Number(e[i].first);
        const std::int64_t b = Number(e[i].second);
        ExerciseAnswer& answer = s.answers[i];
        switch (OperationOf(i)) {
        case Operation::Addition:
            answer.result = QString::number(a + b);
            break;
        case Operation::Subtraction:
            answer.result = QString::number(a - b);
            break;
        case Operation::Multiplication:
            if (answers != Answers::HalfRight)
                answer = {QString::number(a * b), PartialProducts(e[i]), {}};
            break;
        case Operation::Division:
            // Exercises passed in need nonzero divisors, since / and % both run on them here.
            if (answers != Answers::HalfRight)
                answer = {QString::number(a / b), {}, QString::number(a % b)};
            break;
        }
    }
    // Adds to the number already in the box, so it has to run after the loop: 12345 / 123 leaves
    // 45, and a slip of 1 writes 46.
    auto slip = [&](std::size_t exercise, QString ExerciseAnswer::*box, std::int64_t by) {
        QString& text = s.answers[exercise].*box;
        text = QString::number(text.toLongLong() + by);
    };
    // Exercises in sheet order: 1 the second addition, 2 the first
    // subtraction, 4 the first multiplication, 6 and 7 the divisions.
    if (answers == Answers::Mixed || answers == Answers::Slips) {
        slip(1, &ExerciseAnswer::result, 1);
        slip(7, &ExerciseAnswer::remainder, 1);
    }
    if (answers == Answers::Slips) {
        slip(2, &ExerciseAnswer::result, 10);
        // Only the product changes; its partial products stay right.
        slip(4, &ExerciseAnswer::result, 1);
        slip(6, &ExerciseAnswer::result, 1);
    }
    return s;
}

SheetSnapshot AnsweredSheet(const ReportOrder& order)
{
    if (order.exercises)
        return AnsweredSheet(*order.exercises, order);
    MersenneRandom random(order.seed);
    return AnsweredSheet(DrawExerciseSet(random), order);
}

MadeReport MakeReport(const ReportOrder& order)
{
    const GradingRun run = MakeGradedReport(AnsweredSheet(order), QStringLiteral("kvizomat"), order.now, order.scale);
    // A run without a PDF becomes an exception, so callers get a MadeReport only when there is a
    // report in it.
    if (!run.pdf)
        throw std::runtime_error(run.error.toStdString());
    const QLocale locale;
    MadeReport made;
    made.pdf = *run.pdf;
    made.tally = run.tally;
    made.date = locale.toString(order.now.date(), QLocale::ShortFormat);
    made.timeOfDay = FormatTimeOfDay(order.now.time(), LongTimeFormat::FromLocale(locale));
    return made;
}

}  // namespace kvizomat::test
