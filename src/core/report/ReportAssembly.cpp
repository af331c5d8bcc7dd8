// SPDX-License-Identifier: GPL-3.0-or-later
// The graded report from top to bottom: title, pupil, the four sections with
// two exercises each, summary and grade, solving time and date, grading scale.
// The checks decide; this file only places what they return.
#include "report/ReportAssembly.h"

#include "report/Grade.h"
#include "report/PdfReportPage.h"
#include "scoring/AnswerText.h"
#include "scoring/Checks.h"
#include "sheet/AttemptClock.h"

#include <QLocale>

namespace kvizomat {

namespace {

// The page layout, in whole millimetres from the top-left corner of the page.
constexpr std::int32_t kLeftMargin = 20;      // the left column and every full-width line
constexpr std::int32_t kTitleBaseline = 20;
constexpr std::int32_t kPupilBaseline = 27;
constexpr std::int32_t kSectionsTop = 30;     // the first heading stands a line step below
constexpr std::int32_t kLineStep = 5;
constexpr std::int32_t kColumnOffset = 120;   // the right column starts this far right of the left
constexpr std::int32_t kGapAfterRow = 2;      // below a row of two exercises
constexpr std::int32_t kGapBeforeSummary = 5; // below the last row
constexpr std::int32_t kGradeX = 155;         // the grade, on the summary's baseline
constexpr std::int32_t kGradeSizeStep = 2;    // the grade is this many points larger than the summary

// Width of one Courier character at 12 points, in millimetres.
constexpr double kCharacterWidthMm = 2.7;
// PDF points, deliberately not converted from millimetres: a hairline.
constexpr float kRuleWidth = 0.2f;

const QString kTitle = QStringLiteral("Osnovne racunske operacije z naravnimi stevili");
const QString kDigitCriterion = QStringLiteral("Kriterij: vsaka pravilna stevka 0,5 tocke.");
const QString kMultiplicationCriterion = QStringLiteral(
    "Kriterij: vsak pravilni delni izracun 0,5 tocke, rezultat 1 t (do tretjine napacih stevk 0.5t).");
const QString kDivisionCriterion = QStringLiteral(
    "Kriterij: vsaka pravilna stevka kolicnika 1 tocka, pravilni ostanek 1 tocka.");

class ReportWriter {
public:
    ReportWriter(ReportPage& page, ScoreTally& tally) : page_(page), tally_(tally) {}

    void Write(const SheetSnapshot& sheet, const ReportDateTexts& dateTexts);

private:
    void SetUpFonts();
    void Select(const TextStyle& style);
    void Put(const QString& text) { page_.PutText(float(cursor_.X), float(cursor_.Y), text); }
    void Section(const QString& heading, const QString& criterion);
    // Draws one check's lines and rules from the cursor down, in the exercise
    // font, and leaves the cursor on the last baseline.
    void DrawCheck(const CheckResult& check);
    // Draws one row of two checks: the left at the margin, the right one column
    // further, both from the same Y; the report goes on below the longer.
    void Row(const CheckResult& left, const CheckResult& right, std::int32_t gapAfter);

    ReportPage& page_;
    ScoreTally& tally_;
    ReportFonts fonts_;
    ReportCursor cursor_;
};

void ReportWriter::SetUpFonts()
{
    fonts_.TitleFont = {page_.RegisterFont("Helvetica-Bold"), 16};
    fonts_.PupilFont = {page_.RegisterFont("Helvetica-Bold"), 14};
    fonts_.SectionFont = {page_.RegisterFont("Helvetica-Bold"), 12};
    fonts_.ExerciseFont = {page_.RegisterFont("Courier"), 12};
    fonts_.SummaryFont = {fonts_.TitleFont.FontIndex, 12};
    fonts_.TimeFont = {fonts_.TitleFont.FontIndex, 10};
    fonts_.ScaleFont = {page_.RegisterFont("Times-Italic"), 10};
    fonts_.CriterionFont = {page_.RegisterFont("Times-Italic"), 12};
}

void ReportWriter::Select(const TextStyle& style)
{
    page_.SetFont(style.FontIndex, style.FontSize);
    page_.SetFillColor(kBlack);
}

void ReportWriter::Section(const QString& heading, const QString& criterion)
{
    Select(fonts_.SectionFont);
    Put(heading);
    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.CriterionFont);
    Put(criterion);
    Select(fonts_.ExerciseFont);
}

void ReportWriter::DrawCheck(const CheckResult& check)
{
    const std::int32_t top = cursor_.Y;
    for (qsizetype i = 0; i < check.lines.size(); ++i) {
        cursor_.Y += cursor_.LineStep;
        Put(check.lines.at(i));
        for (const CheckRule& rule : check.rules) {
            if (rule.drawnAfter != i)
                continue;
            // In double, so that the right end is rounded to float only once.
            const double y = static_cast<double>(top)
                + static_cast<double>(rule.underLine + 1) * cursor_.LineStep + 1;
            const double left = cursor_.X;
            const double right = left + static_cast<double>(rule.characters) * kCharacterWidthMm;
            page_.PutLine(static_cast<float>(left), static_cast<float>(y), static_cast<float>(right),
                          static_cast<float>(y), kRuleWidth);
        }
    }
}

void ReportWriter::Row(const CheckResult& left, const CheckResult& right, std::int32_t gapAfter)
{
    tally_.Count(left);
    tally_.Count(right);
    const std::int32_t rowStartY = cursor_.Y;
    cursor_.X = kLeftMargin;
    DrawCheck(left);
    const std::int32_t leftEndY = cursor_.Y;
    cursor_.X = cursor_.ColumnOffset + kLeftMargin;
    cursor_.Y = rowStartY;
    DrawCheck(right);
    if (leftEndY > cursor_.Y)
        cursor_.Y = leftEndY;
    cursor_.Y += gapAfter;
    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
}

void ReportWriter::Write(const SheetSnapshot& sheet, const ReportDateTexts& dateTexts)
{
    const ExerciseSet& ex = sheet.exercises;

    tally_.CorrectCount = 0;
    tally_.WrongCount = 0;
    tally_.PointsEarned = 0;
    tally_.PointsPossible = 0;

    SetUpFonts();
    cursor_.X = kLeftMargin;
    cursor_.Y = kTitleBaseline;
    Select(fonts_.TitleFont);
    Put(kTitle);

    cursor_.X = kLeftMargin;
    cursor_.Y = kPupilBaseline;
    Select(fonts_.PupilFont);
    Put(sheet.pupilName);

    cursor_.X = kLeftMargin;
    cursor_.Y = kSectionsTop;
    cursor_.LineStep = kLineStep;
    cursor_.ColumnOffset = kColumnOffset;
    cursor_.Y += cursor_.LineStep;

    auto sum = [&](const Operands& o, const QString& box) {
        return CheckAddition(o.first, o.second, ReadAnswer(box));
    };
    auto difference = [&](const Operands& o, const QString& box) {
        return CheckSubtraction(o.first, o.second, ReadAnswer(box));
    };
    auto product = [&](const Operands& o, const QString& box, const QString& partials) {
        return CheckMultiplication(o.first, o.second, ReadAnswer(box), Lines(partials));
    };
    auto quotient = [&](const Operands& o, const QString& box, const QString& remainder) {
        return CheckDivision(o.first, o.second, ReadAnswer(box),
                             TrimSpacesAndControls(FirstLine(remainder)).toString());
    };

    Section(QStringLiteral("Sestevanje"), kDigitCriterion);
    Row(sum(ex.add0, sheet.add03), sum(ex.add1, sheet.add13), kGapAfterRow);
    Section(QStringLiteral("Odstevanje"), kDigitCriterion);
    Row(difference(ex.sub0, sheet.sub03), difference(ex.sub1, sheet.sub13), kGapAfterRow);
    Section(QStringLiteral("Mnozenje"), kMultiplicationCriterion);
    Row(product(ex.mul0, sheet.mul03, sheet.mul02), product(ex.mul1, sheet.mul13, sheet.mul12), kGapAfterRow);
    Section(QStringLiteral("Deljenje"), kDivisionCriterion);
    Row(quotient(ex.div0, sheet.div03, sheet.div04), quotient(ex.div1, sheet.div13, sheet.div14), kGapBeforeSummary);

    tally_.ScorePercent = ScorePercentOf(tally_.PointsEarned, tally_.PointsPossible);
    Select(fonts_.SummaryFont);
    Put(SummaryText(tally_));

    cursor_.X = kGradeX;
    page_.SetFont(fonts_.SummaryFont.FontIndex, fonts_.SummaryFont.FontSize + kGradeSizeStep);
    page_.SetFillColor(kBlack);
    Put(GradeText(tally_.ScorePercent));

    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.TimeFont);
    Put(QStringLiteral("Cas resevanja: ") + sheet.solvingTime + QStringLiteral(" ") +
        QStringLiteral("  Datum: ") + dateTexts.date + QStringLiteral(" ob ") + dateTexts.timeOfDay);

    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.ScaleFont);
    Put(GradingScaleText(tally_.PointsPossible));
}

}  // namespace

void WriteReport(ReportPage& page, ScoreTally& tally, const SheetSnapshot& sheet,
                 const ReportDateTexts& dateTexts)
{
    ReportWriter(page, tally).Write(sheet, dateTexts);
}

GradingRun GradeSheet(const SheetSnapshot& sheet, const QString& programName, const QDateTime& now)
{
    DocumentInfo info;
    info.title = programName;
    info.creator = programName;
    // Author and producer are the values reports have carried from the start,
    // so files from every version of the program look alike in a viewer.
    info.author = QStringLiteral("QX");
    info.producer = QStringLiteral("fpGUI Toolkit 1.4.1");
    info.creationDate = now;

    const QLocale locale;
    ReportDateTexts dateTexts;
    dateTexts.date = locale.toString(now.date(), QLocale::ShortFormat);
    dateTexts.timeOfDay = FormatTimeOfDay(now.time(), LongTimeFormat::FromLocale(locale));

    GradingRun run;
    PdfReportPage page(info);
    WriteReport(page, run.tally, sheet, dateTexts);
    run.pdf = page.Finish();
    if (!run.pdf)
        run.error = QStringLiteral("Poročila ni bilo mogoče sestaviti: ") + page.errorText();
    return run;
}

}  // namespace kvizomat
