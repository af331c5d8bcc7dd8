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

std::int64_t Number(const QString& caption)
{
    QString digits;
    for (QChar c : caption)
        if (c.isDigit())
            digits += c;
    return digits.toLongLong();
}

std::pair<std::int64_t, std::int64_t> Factors(const QString& caption)
{
    const QStringList parts = caption.split(u'x');
    return {Number(parts.value(0)), Number(parts.value(1))};
}

QString PartialProducts(std::int64_t a, std::int64_t b)
{
    QStringList lines;
    for (QChar digit : QString::number(b))
        lines << QString::number(a * digit.digitValue());
    return lines.join(u'\n');
}

SheetSnapshot Fill(const ExerciseSet& e, Answers answers)
{
    SheetSnapshot s;
    s.exercises = e;
    if (answers == Answers::AllWrong)
        return s;
    s.add03 = QString::number(Number(e.add01) + Number(e.add02));
    s.add13 = QString::number(Number(e.add11) + Number(e.add12));
    s.sub03 = QString::number(Number(e.sub01) - Number(e.sub02));
    s.sub13 = QString::number(Number(e.sub11) - Number(e.sub12));
    if (answers == Answers::HalfRight)
        return s;
    const auto [a0, b0] = Factors(e.mul01);
    const auto [a1, b1] = Factors(e.mul11);
    s.mul02 = PartialProducts(a0, b0);
    s.mul03 = QString::number(a0 * b0);
    s.mul12 = PartialProducts(a1, b1);
    s.mul13 = QString::number(a1 * b1);
    const std::int64_t n0 = Number(e.div01), d0 = Number(e.div02);
    const std::int64_t n1 = Number(e.div11), d1 = Number(e.div12);
    s.div03 = QString::number(n0 / d0);
    s.div04 = QString::number(n0 % d0);
    s.div13 = QString::number(n1 / d1);
    s.div14 = QString::number(n1 % d1);
    if (answers == Answers::Mixed || answers == Answers::Slips) {
        s.add13 = QString::number(Number(e.add11) + Number(e.add12) + 1);
        s.div14 = QString::number(n1 % d1 + 1);
    }
    if (answers == Answers::Slips) {
        s.sub03 = QString::number(Number(e.sub01) - Number(e.sub02) + 10);
        s.mul03 = QString::number(a0 * b0 + 1);
        s.div03 = QString::number(n0 / d0 + 1);
    }
    return s;
}

}  // namespace

MadeReport MakeReport(const ReportSpec& spec)
{
    MersenneRandom random(spec.seed);
    SheetSnapshot sheet = Fill(DrawExerciseSet(random), spec.answers);
    sheet.pupilName = spec.name;
    sheet.solvingTime = spec.solvingTime;

    const GradingRun run = GradeSheet(sheet, QStringLiteral("kvizomat"), spec.now);
    if (!run.pdf)
        throw std::runtime_error(run.error.toStdString());
    const QLocale locale;
    MadeReport made;
    made.pdf = *run.pdf;
    made.tally = run.tally;
    made.date = locale.toString(spec.now.date(), QLocale::ShortFormat);
    made.timeOfDay = FormatTimeOfDay(spec.now.time(), LongTimeFormat::FromLocale(locale));
    return made;
}

}  // namespace kvizomat::test
