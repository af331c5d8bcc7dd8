// SPDX-License-Identifier: GPL-3.0-or-later
// A realistic filled sheet: the answers are worked out from the drawn
// exercises, so the checks see what a real press sends.
#include "BenchSheet.h"

#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"

#include <QStringList>

namespace kvizomat::bench {

namespace {

// The partial products one per line, as a pupil types them into the box.
QString PartialProducts(std::int64_t a, std::int64_t b)
{
    QString lines;
    for (QChar digit : QString::number(b)) {
        if (!lines.isEmpty())
            lines += u'\n';
        lines += QString::number(a * digit.digitValue());
    }
    return lines;
}

}  // namespace

SheetSnapshot FilledSheet(std::uint32_t seed)
{
    MersenneRandom random(seed);
    return AnswerSheet(DrawExerciseSet(random));
}

SheetSnapshot AnswerSheet(const ExerciseSet& exercises)
{
    SheetSnapshot s;
    s.exercises = exercises;
    const ExerciseSet& e = s.exercises;

    auto sum = [](const Operands& o) { return std::int64_t{o.first} + o.second; };
    auto difference = [](const Operands& o) { return std::int64_t{o.first} - o.second; };
    s.add03 = QString::number(sum(e.add0));
    // A slip in the last digit: most digits still earn their half points.
    s.add13 = QString::number(sum(e.add1) + 1);
    s.sub03 = QString::number(difference(e.sub0));
    s.sub13 = QString::number(difference(e.sub1));

    auto product = [](const Operands& o) { return std::int64_t{o.first} * o.second; };
    s.mul02 = PartialProducts(e.mul0.first, e.mul0.second);
    s.mul03 = QString::number(product(e.mul0));
    s.mul12 = PartialProducts(e.mul1.first, e.mul1.second);
    s.mul13 = QString::number(product(e.mul1));

    s.div03 = QString::number(e.div0.first / e.div0.second);
    s.div04 = QString::number(e.div0.first % e.div0.second);
    s.div13 = QString::number(e.div1.first / e.div1.second);
    s.div14 = QString::number(e.div1.first % e.div1.second + 1);

    s.pupilName = QString::fromUtf8("Žan Čebašek 5.a");
    s.solvingTime = QStringLiteral("0:12:34");
    return s;
}

}  // namespace kvizomat::bench
