// SPDX-License-Identifier: GPL-3.0-or-later
// Filling a drawn sheet the way a pupil would and grading it with the pupil
// program's own report writer.
#include "ReportMaker.h"

#include "report/ReportAssembly.h"
#include "sheet/AttemptClock.h"
#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"

#include <QLocale>
#include <QStringList>

#include <stdexcept>

namespace kvizomat::test {

namespace {

std::int64_t Number(std::int32_t n)
{
    return n;
}

QString PartialProducts(const Operands& m)
{
    QStringList lines;
    for (QChar digit : QString::number(m.second))
        lines << QString::number(Number(m.first) * digit.digitValue());
    return lines.join(u'\n');
}

SheetSnapshot Fill(const ExerciseSet& e, Answers answers)
{
    SheetSnapshot s;
    s.exercises = e;
    if (answers == Answers::AllWrong)
        return s;
    s.add03 = QString::number(Number(e.add0.first) + e.add0.second);
    s.add13 = QString::number(Number(e.add1.first) + e.add1.second);
    s.sub03 = QString::number(Number(e.sub0.first) - e.sub0.second);
    s.sub13 = QString::number(Number(e.sub1.first) - e.sub1.second);
    if (answers == Answers::HalfRight)
        return s;
    s.mul02 = PartialProducts(e.mul0);
    s.mul03 = QString::number(Number(e.mul0.first) * e.mul0.second);
    s.mul12 = PartialProducts(e.mul1);
    s.mul13 = QString::number(Number(e.mul1.first) * e.mul1.second);
    s.div03 = QString::number(e.div0.first / e.div0.second);
    s.div04 = QString::number(e.div0.first % e.div0.second);
    s.div13 = QString::number(e.div1.first / e.div1.second);
    s.div14 = QString::number(e.div1.first % e.div1.second);
    if (answers == Answers::Mixed || answers == Answers::Slips) {
        s.add13 = QString::number(Number(e.add1.first) + e.add1.second + 1);
        s.div14 = QString::number(e.div1.first % e.div1.second + 1);
    }
    if (answers == Answers::Slips) {
        s.sub03 = QString::number(Number(e.sub0.first) - e.sub0.second + 10);
        s.mul03 = QString::number(Number(e.mul0.first) * e.mul0.second + 1);
        s.div03 = QString::number(e.div0.first / e.div0.second + 1);
    }
    return s;
}

}  // namespace

MadeReport MakeReport(const ReportOrder& order)
{
    MersenneRandom random(order.seed);
    SheetSnapshot sheet = Fill(DrawExerciseSet(random), order.answers);
    sheet.pupilName = order.name;
    sheet.solvingTime = order.solvingTime;

    const GradingRun run = GradeSheet(sheet, QStringLiteral("kvizomat"), order.now);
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
