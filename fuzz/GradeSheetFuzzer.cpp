// SPDX-License-Identifier: GPL-3.0-or-later
// A whole grading run into an in-memory PDF: a sheet within the generator's
// ranges, anything at all in the twelve answer boxes, the name and the clock
// label, under the default grading scale or a school's. The run always
// succeeds, the tally holds eight verdicts with earned never above possible,
// and the bytes read back as a one-page PDF.
#include "FuzzSupport.h"
#include "report/ReportAssembly.h"

#include <QLocale>

#include <utility>

using namespace kvizomat;

namespace {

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
    for (std::size_t i = 0; i < kExerciseCount; ++i)
        sheet.exercises[i] = fuzz::SheetOperands(data, kOperandRanges[i]);
    // The boxes each exercise has, in the order the pupil meets them.
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        ExerciseAnswer& answer = sheet.answers[i];
        if (OperationOf(i) == Operation::Multiplication)
            answer.partials = Box(data);
        answer.result = Box(data);
        if (OperationOf(i) == Operation::Division)
            answer.remainder = Box(data);
    }
    sheet.pupilName = fuzz::ConsumeText(data, 512);
    sheet.solvingTime = fuzz::ConsumeText(data, 64);

    // The default scale, or a school's: four rising limits, whole or with one
    // decimal.
    GradingScale scale;
    if (data.ConsumeBool()) {
        int below = 0;
        for (int& limit : scale.tenths) {
            // Room is left above for the limits still to come.
            limit = data.ConsumeIntegralInRange<int>(below + 1, 997 + static_cast<int>(&limit - scale.tenths.data()));
            below = limit;
        }
    }

    FUZZ_REQUIRE(scale.Valid(), "a scale a school may set");

    const QDateTime now(QDate(2026, 12, 17), QTime(10, 11, 12));
    const GradingRun run = MakeGradedReport(sheet, QStringLiteral("Kvizomat"), now, scale);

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
