// A realistic filled sheet: the answers are worked out from the captions the
// way the window shows them, so the checks see what a real press sends.
#include "BenchSheet.h"

#include "sheet/ExerciseSheet.h"
#include "sheet/RandomSource.h"

#include <QStringList>

namespace kvizomat::bench {

namespace {

std::int64_t Number(const QString& caption)
{
    // "+ 389", "- 478", "345" all end in the operand.
    QString digits;
    for (QChar c : caption)
        if (c.isDigit())
            digits += c;
    return digits.toLongLong();
}

// "345 x 207": the two factors.
std::pair<std::int64_t, std::int64_t> Factors(const QString& caption)
{
    const QStringList parts = caption.split(u'x');
    return {Number(parts.value(0)), Number(parts.value(1))};
}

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

    s.add03 = QString::number(Number(e.add01) + Number(e.add02));
    // A slip in the last digit: most digits still earn their half points.
    s.add13 = QString::number(Number(e.add11) + Number(e.add12) + 1);
    s.sub03 = QString::number(Number(e.sub01) - Number(e.sub02));
    s.sub13 = QString::number(Number(e.sub11) - Number(e.sub12));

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
    s.div14 = QString::number(n1 % d1 + 1);

    s.pupilName = QString::fromUtf8("Žan Čebašek 5.a");
    s.solvingTime = QStringLiteral("0:12:34");
    return s;
}

}  // namespace kvizomat::bench
