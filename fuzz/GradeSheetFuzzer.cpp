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

QString Number(FuzzedDataProvider& data, std::int32_t lo, std::int32_t hi)
{
    return QString::number(data.ConsumeIntegralInRange<std::int32_t>(lo + 1, hi - 1));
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
    ex.add01 = Number(data, 1000, 10000);
    ex.add02 = QStringLiteral("+ ") + Number(data, 100, 1000);
    ex.add11 = Number(data, 100000, 1000000);
    ex.add12 = QStringLiteral("+ ") + Number(data, 10000, 100000);
    ex.sub01 = Number(data, 2000, 10000);
    ex.sub02 = QStringLiteral("- ") + Number(data, 100, 1000);
    ex.sub11 = Number(data, 200000, 1000000);
    ex.sub12 = QStringLiteral("- ") + Number(data, 10000, 100000);
    ex.mul01 = Number(data, 100, 1000) + QStringLiteral(" x ") + Number(data, 100, 1000);
    ex.mul11 = Number(data, 10000, 100000) + QStringLiteral(" x ") + Number(data, 1000, 10000);
    ex.div01 = Number(data, 100, 1000);
    ex.div02 = Number(data, 10, 100);
    ex.div11 = Number(data, 10000, 100000);
    ex.div12 = Number(data, 100, 1000);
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
