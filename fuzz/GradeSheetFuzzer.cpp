// SPDX-License-Identifier: GPL-3.0-or-later
// A whole grading run into an in-memory PDF: a sheet within the generator's
// ranges, anything at all in the twelve answer boxes, the name and the clock
// label. The run always succeeds, the tally holds eight verdicts with earned
// never above possible, and the bytes read back as a one-page PDF.
#include "FuzzSupport.h"
#include "report/ReportAssembly.h"

#include <QLocale>

#include <utility>

using namespace kvizomat;

namespace {

// Two operands within the generator's ranges, first before second.
Operands Draw(FuzzedDataProvider& data, std::int32_t aLo, std::int32_t aHi, std::int32_t bLo,
              std::int32_t bHi)
{
    Operands o;
    o.first = data.ConsumeIntegralInRange<std::int32_t>(aLo + 1, aHi - 1);
    o.second = data.ConsumeIntegralInRange<std::int32_t>(bLo + 1, bHi - 1);
    return o;
}

// A box that sometimes holds a plain number, since those reach the most of the
// checks' scoring, and otherwise any text, line breaks and all.
QString Box(FuzzedDataProvider& data)
{
    if (data.ConsumeIntegralInRange<int>(0, 3) == 0)
        return QString::number(data.ConsumeIntegral<std::int32_t>());
    return fuzz::ConsumeText(data, 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    static const QLocale comma(QLocale::Slovenian, QLocale::Slovenia);
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(data.ConsumeBool() ? comma : point);

    SheetSnapshot sheet;
    ExerciseSet& ex = sheet.exercises;
    ex.add0 = Draw(data, 1000, 10000, 100, 1000);
    ex.add1 = Draw(data, 100000, 1000000, 10000, 100000);
    ex.sub0 = Draw(data, 2000, 10000, 100, 1000);
    ex.sub1 = Draw(data, 200000, 1000000, 10000, 100000);
    ex.mul0 = Draw(data, 100, 1000, 100, 1000);
    ex.mul1 = Draw(data, 10000, 100000, 1000, 10000);
    ex.div0 = Draw(data, 100, 1000, 10, 100);
    ex.div1 = Draw(data, 10000, 100000, 100, 1000);
    for (QString* box : {&sheet.add03, &sheet.add13, &sheet.sub03, &sheet.sub13, &sheet.mul02,
                         &sheet.mul03, &sheet.mul12, &sheet.mul13, &sheet.div03, &sheet.div04,
                         &sheet.div13, &sheet.div14})
        *box = Box(data);
    sheet.pupilName = fuzz::ConsumeText(data, 512);
    sheet.solvingTime = fuzz::ConsumeText(data, 64);

    const QDateTime now(QDate(2026, 12, 17), QTime(10, 11, 12));
    const GradingRun run = GradeSheet(sheet, QStringLiteral("Kvizomat"), now);

    FUZZ_REQUIRE(run.pdf.has_value(), "a generated sheet always grades");
    const ScoreTally& t = run.tally;
    FUZZ_REQUIRE(t.CorrectCount >= 0 && t.WrongCount >= 0, "counts never negative");
    FUZZ_REQUIRE(t.CorrectCount + t.WrongCount == 8, "eight verdicts");
    FUZZ_REQUIRE(t.PointsEarned >= 0 && t.PointsEarned <= t.PointsPossible, "earned within possible");
    FUZZ_REQUIRE(t.ScorePercent >= 0 && t.ScorePercent <= 100, "a percentage");
    const std::string problem = fuzz::PdfStructureProblem(*run.pdf);
    if (!problem.empty())
        std::fprintf(stderr, "%s\n", problem.c_str());
    FUZZ_REQUIRE(problem.empty(), "the PDF reads back");
    FUZZ_REQUIRE(fuzz::PdfPageCount(*run.pdf) == 1, "one page");
    return 0;
}
