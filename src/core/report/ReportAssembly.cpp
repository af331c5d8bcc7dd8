// SPDX-License-Identifier: GPL-3.0-or-later
// The graded report from top to bottom: title, pupil, the four sections with
// two exercises each, summary and grade, solving time and date, grading scale.
// The checks decide; this file only places what they return.
#include "report/ReportAssembly.h"

#include "report/ColumnLines.h"
#include "report/Grade.h"
#include "report/PdfReportPage.h"
#include "report/ReportWords.h"
#include "scoring/AnswerText.h"
#include "scoring/Checks.h"
#include "sheet/AttemptClock.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kvizomat {

namespace {

// The page layout, in whole millimetres from the top-left corner of the page.
constexpr std::int32_t kLeftMargin = 20;      // the left column and every full-width line
constexpr std::int32_t kTitleBaseline = 20;
constexpr std::int32_t kPupilBaseline = kTitleBaseline + words::kNameBelowTitleMm;
constexpr std::int32_t kSectionsTop = 30;     // the first heading stands a line step below
constexpr std::int32_t kLineStep = 5;
constexpr std::int32_t kColumnOffset = 120;   // the right column starts this far right of the left
constexpr std::int32_t kGapAfterRow = 2;      // below a row of two exercises
constexpr std::int32_t kGapBeforeSummary = 5; // below the last row
constexpr std::int32_t kGradeX = 155;         // the grade, on the summary's baseline
constexpr std::int32_t kGradeSizeStep = 2;    // the grade is this many points larger than the summary

// Width of one Courier character at 12 points, in millimetres, as the rules
// under the exercises have always been measured.
constexpr double kCharacterWidthMm = 2.7;

// What the exercise lines may fill: a left-column line keeps 2 mm from the
// right column, a right-column line 10 mm from the page's right edge. Courier
// at 12 points is 0.6 x 12 pt = 2.54 mm a character.
constexpr double kPageWidthMm = 297;
constexpr double kGapBeforeRightColumn = 2;
constexpr double kRightPageMargin = 10;
constexpr double kExerciseCharacterMm = 0.6 * 12 * 25.4 / 72;
constexpr qsizetype kLeftColumnCharacters =
    static_cast<qsizetype>((kColumnOffset - kGapBeforeRightColumn) / kExerciseCharacterMm);
constexpr qsizetype kRightColumnCharacters = static_cast<qsizetype>(
    (kPageWidthMm - kRightPageMargin - kLeftMargin - kColumnOffset) / kExerciseCharacterMm);
static_assert(kLeftColumnCharacters == 46 && kRightColumnCharacters == 57);

// A long line shows in at most this many pieces, and in fewer where the
// grading scale at the bottom would otherwise stand lower than on the
// tallest sheet without long lines: 9 mm above the page's lower edge, which
// every printer prints.
constexpr qsizetype kMostPiecesOfALine = 3;
constexpr std::int32_t kLowestBaseline = 201;
// PDF points, deliberately not converted from millimetres: a hairline.
constexpr float kRuleWidth = 0.2f;

const QString kDigitCriterion = QStringLiteral("Kriterij: vsaka pravilna stevka 0,5 tocke.");
const QString kMultiplicationCriterion = QStringLiteral(
    "Kriterij: vsak pravilni delni izracun 0,5 tocke, rezultat 1 t (do tretjine napacih stevk 0.5t).");
const QString kDivisionCriterion = QStringLiteral(
    "Kriterij: vsaka pravilna stevka kolicnika 1 tocka, pravilni ostanek 1 tocka.");

// The eight checks of a sheet, a row of two per operation.
struct CheckedRow {
    CheckResult left, right;
};
using CheckedSheet = std::array<CheckedRow, 4>;

CheckedSheet CheckSheet(const SheetSnapshot& sheet)
{
    const ExerciseSet& ex = sheet.exercises;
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
    return {{{sum(ex.add0, sheet.add03), sum(ex.add1, sheet.add13)},
             {difference(ex.sub0, sheet.sub03), difference(ex.sub1, sheet.sub13)},
             {product(ex.mul0, sheet.mul03, sheet.mul02), product(ex.mul1, sheet.mul13, sheet.mul12)},
             {quotient(ex.div0, sheet.div03, sheet.div04), quotient(ex.div1, sheet.div13, sheet.div14)}}};
}

// How many pieces a long line of each row may take.
using RowPieces = std::array<qsizetype, 4>;

qsizetype LinesShown(const CheckResult& check, qsizetype columnCharacters, qsizetype maxPieces)
{
    qsizetype lines = 0;
    for (const QString& line : check.lines)
        lines += BreakIntoColumn(line, columnCharacters, maxPieces).size();
    return lines;
}

qsizetype RowLines(const CheckedRow& row, qsizetype maxPieces)
{
    return std::max(LinesShown(row.left, kLeftColumnCharacters, maxPieces),
                    LinesShown(row.right, kRightColumnCharacters, maxPieces));
}

// Every row may break its long lines into the most pieces, as long as all
// rows together take at most spareLines more lines than with no breaks. A
// break that leaves its row no taller costs nothing; otherwise the row with
// the most pieces allowed gives one up, the lowest such row first.
RowPieces FitRows(const CheckedSheet& checked, qsizetype spareLines)
{
    RowPieces pieces;
    pieces.fill(kMostPiecesOfALine);
    auto extraLines = [&](std::size_t row) {
        return RowLines(checked[row], pieces[row]) - RowLines(checked[row], 1);
    };
    while (true) {
        qsizetype extra = 0;
        std::optional<std::size_t> giving;
        for (std::size_t row = 0; row < checked.size(); ++row) {
            if (extraLines(row) == 0)
                continue;
            extra += extraLines(row);
            if (!giving || pieces[row] >= pieces[*giving])
                giving = row;
        }
        if (extra <= spareLines || !giving)
            return pieces;
        --pieces[*giving];
    }
}

class ReportWriter {
public:
    ReportWriter(ReportPage& page, ScoreTally& tally, const RowPieces& pieces)
        : page_(page), tally_(tally), pieces_(pieces)
    {
    }

    void Write(const CheckedSheet& checked, const SheetSnapshot& sheet,
               const ReportDateTexts& dateTexts);

private:
    void SetUpFonts();
    void Select(const TextStyle& style);
    void Put(const QString& text) { page_.PutText(float(cursor_.X), float(cursor_.Y), text); }
    void Section(const QString& heading, const QString& criterion);
    // Draws one check's lines and rules from the cursor down, in the exercise
    // font, and leaves the cursor on the last baseline. A line longer than
    // the column's characters goes on over the next lines.
    void DrawCheck(const CheckResult& check, qsizetype columnCharacters, qsizetype maxPieces);
    // Draws one row of two checks: the left at the margin, the right one column
    // further, both from the same Y; the report goes on below the longer.
    void Row(std::size_t index, const CheckedRow& row, std::int32_t gapAfter);

    ReportPage& page_;
    ScoreTally& tally_;
    const RowPieces pieces_;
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

void ReportWriter::DrawCheck(const CheckResult& check, qsizetype columnCharacters,
                             qsizetype maxPieces)
{
    const std::int32_t top = cursor_.Y;
    // Where each line's last piece stands, in line steps below the top: a
    // rule goes under that one.
    std::vector<std::int32_t> lastStep;
    lastStep.reserve(static_cast<std::size_t>(check.lines.size()));
    std::int32_t steps = 0;
    for (qsizetype i = 0; i < check.lines.size(); ++i) {
        for (const QString& piece : BreakIntoColumn(check.lines.at(i), columnCharacters, maxPieces)) {
            cursor_.Y += cursor_.LineStep;
            ++steps;
            Put(piece);
        }
        lastStep.push_back(steps);
        for (const CheckRule& rule : check.rules) {
            if (rule.drawnAfter != i)
                continue;
            // In double, so that the right end is rounded to float only once.
            const double y = static_cast<double>(top)
                + static_cast<double>(lastStep.at(static_cast<std::size_t>(rule.underLine)))
                    * cursor_.LineStep
                + 1;
            const double left = cursor_.X;
            const double right = left + static_cast<double>(rule.characters) * kCharacterWidthMm;
            page_.PutLine(static_cast<float>(left), static_cast<float>(y), static_cast<float>(right),
                          static_cast<float>(y), kRuleWidth);
        }
    }
}

void ReportWriter::Row(std::size_t index, const CheckedRow& row, std::int32_t gapAfter)
{
    tally_.Count(row.left);
    tally_.Count(row.right);
    const std::int32_t rowStartY = cursor_.Y;
    cursor_.X = kLeftMargin;
    DrawCheck(row.left, kLeftColumnCharacters, pieces_[index]);
    const std::int32_t leftEndY = cursor_.Y;
    cursor_.X = cursor_.ColumnOffset + kLeftMargin;
    cursor_.Y = rowStartY;
    DrawCheck(row.right, kRightColumnCharacters, pieces_[index]);
    if (leftEndY > cursor_.Y)
        cursor_.Y = leftEndY;
    cursor_.Y += gapAfter;
    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
}

void ReportWriter::Write(const CheckedSheet& checked, const SheetSnapshot& sheet,
                         const ReportDateTexts& dateTexts)
{
    tally_.CorrectCount = 0;
    tally_.WrongCount = 0;
    tally_.PointsEarned = 0;
    tally_.PointsPossible = 0;

    SetUpFonts();
    cursor_.X = kLeftMargin;
    cursor_.Y = kTitleBaseline;
    Select(fonts_.TitleFont);
    Put(words::kTitle.toString());

    cursor_.X = kLeftMargin;
    cursor_.Y = kPupilBaseline;
    Select(fonts_.PupilFont);
    Put(sheet.pupilName);

    cursor_.X = kLeftMargin;
    cursor_.Y = kSectionsTop;
    cursor_.LineStep = kLineStep;
    cursor_.ColumnOffset = kColumnOffset;
    cursor_.Y += cursor_.LineStep;

    Section(words::kSections[0].toString(), kDigitCriterion);
    Row(0, checked[0], kGapAfterRow);
    Section(words::kSections[1].toString(), kDigitCriterion);
    Row(1, checked[1], kGapAfterRow);
    Section(words::kSections[2].toString(), kMultiplicationCriterion);
    Row(2, checked[2], kGapAfterRow);
    Section(words::kSections[3].toString(), kDivisionCriterion);
    Row(3, checked[3], kGapBeforeSummary);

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
    const QString space = QStringLiteral(" ");
    Put(words::kSolvingTimeLabel % space % sheet.solvingTime % QStringLiteral("   ") % words::kDateLabel
        % space % dateTexts.date % space % words::kAt % space % dateTexts.timeOfDay);

    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.ScaleFont);
    Put(GradingScaleText(tally_.PointsPossible));
}

// Draws nothing; remembers how low the lowest text stands.
class LowestBaseline final : public ReportPage {
public:
    int RegisterFont(const std::string& baseFontName) override
    {
        const auto known = std::find(fonts_.begin(), fonts_.end(), baseFontName);
        if (known != fonts_.end())
            return static_cast<int>(known - fonts_.begin());
        fonts_.push_back(baseFontName);
        return static_cast<int>(fonts_.size()) - 1;
    }
    void SetFont(int, int) override {}
    void SetFillColor(RgbColor) override {}
    void PutText(float, float y, const QString&) override { lowest = std::max(lowest, y); }
    void PutLine(float, float, float, float, float) override {}

    float lowest = 0;

private:
    std::vector<std::string> fonts_;
};

}  // namespace

void WriteReport(ReportPage& page, ScoreTally& tally, const SheetSnapshot& sheet,
                 const ReportDateTexts& dateTexts)
{
    // Long lines may take more room than the page has; they then get fewer
    // pieces, down to one that ends in "...", which takes no more room than
    // a report without long lines.
    const CheckedSheet checked = CheckSheet(sheet);
    RowPieces unbroken;
    unbroken.fill(1);
    LowestBaseline trial;
    ScoreTally scratch;
    ReportWriter(trial, scratch, unbroken).Write(checked, sheet, dateTexts);
    const qsizetype spareLines =
        std::max<qsizetype>(0, (kLowestBaseline - static_cast<qsizetype>(trial.lowest)) / kLineStep);
    ReportWriter(page, tally, FitRows(checked, spareLines)).Write(checked, sheet, dateTexts);
}

ReportDateTexts DateTextsFor(const QLocale& locale, const QDateTime& now)
{
    const auto texts = [&](const QLocale& l) {
        return ReportDateTexts{l.toString(now.date(), QLocale::ShortFormat),
                               FormatTimeOfDay(now.time(), LongTimeFormat::FromLocale(l))};
    };
    const auto printable = [](const QString& text) {
        return EncodeCp1250(text).count('?') == text.count(u'?');
    };
    ReportDateTexts local = texts(locale);
    if (printable(local.date) && printable(local.timeOfDay))
        return local;
    return texts(QLocale::c());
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

    const ReportDateTexts dateTexts = DateTextsFor(QLocale(), now);

    GradingRun run;
    PdfReportPage page(info);
    WriteReport(page, run.tally, sheet, dateTexts);
    run.pdf = page.Finish();
    if (!run.pdf)
        run.error = QStringLiteral("Poročila ni bilo mogoče sestaviti: ") + page.errorText();
    return run;
}

}  // namespace kvizomat
