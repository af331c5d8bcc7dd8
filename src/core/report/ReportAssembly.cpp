// SPDX-License-Identifier: GPL-3.0-or-later
// The graded report from top to bottom: title, pupil, the four sections with
// two exercises each, summary and grade, solving time and date, grading scale.
// The checks decide; this file only places what they return.
#include "report/ReportAssembly.h"

#include "report/ColumnLines.h"
#include "report/Grade.h"
#include "report/ReportLayout.h"
#include "report/ReportWords.h"
#include "sheet/AttemptClock.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kvizomat {

namespace {

using namespace layout;

// The eight checks of a sheet, a row of two per operation.
struct CheckedRow {
    const CheckResult& left;
    const CheckResult& right;
};
constexpr std::size_t kRowCount = kExerciseCount / 2;

CheckedRow RowOf(const GradedSheet& graded, std::size_t row)
{
    return {graded.checks[2 * row], graded.checks[2 * row + 1]};
}

// Each row's section heading and criterion line, made into the page's texts
// once rather than on every report.
struct SectionTexts {
    QString heading;
    QString criterion;
};
const std::array<SectionTexts, kRowCount>& Sections()
{
    static_assert(words::kSections.size() == kRowCount);
    static const std::array<SectionTexts, kRowCount> texts = [] {
        std::array<SectionTexts, kRowCount> made;
        for (std::size_t row = 0; row < kRowCount; ++row)
            made[row] = {words::kSections[row].printed.toString(), words::kSections[row].criterion.toString()};
        return made;
    }();
    return texts;
}

// How many pieces a long line of each row may take.
using RowPieces = std::array<qsizetype, kRowCount>;

// The pieces one of a check's lines is shown in: the verdict keeps its word
// and points whole, any other line is cut where it must be.
QStringList PiecesOf(const CheckResult& check, qsizetype i, qsizetype columnCharacters, qsizetype maxPieces)
{
    const QString& line = check.lines.at(i);
    if (i == check.verdictLine)
        return FitVerdict(line, check.echoed, columnCharacters, maxPieces);
    return BreakIntoColumn(line, columnCharacters, maxPieces);
}

qsizetype LinesShown(const CheckResult& check, qsizetype columnCharacters, qsizetype maxPieces)
{
    qsizetype lines = 0;
    for (qsizetype i = 0; i < check.lines.size(); ++i)
        lines += i == check.verdictLine
                     ? VerdictPieceCount(check.lines.at(i), check.echoed, columnCharacters, maxPieces)
                     : PieceCount(check.lines.at(i), columnCharacters, maxPieces);
    return lines;
}

qsizetype RowLines(const CheckedRow& row, qsizetype maxPieces)
{
    return std::max(LinesShown(row.left, kLeftColumnCharacters, maxPieces),
                    LinesShown(row.right, kRightColumnCharacters, maxPieces));
}

// A column may break its long lines into more pieces than its row as long as
// it stays within the row's lines: beside a taller column that room is free.
qsizetype ColumnPieces(const CheckResult& check, qsizetype columnCharacters, qsizetype rowPieces, qsizetype rowLines)
{
    qsizetype pieces = rowPieces;
    while (pieces < kMostPiecesOfALine && LinesShown(check, columnCharacters, pieces + 1) <= rowLines)
        ++pieces;
    return pieces;
}

// Every row may break its long lines into the most pieces, as long as all
// rows together take at most spareLines() more lines than with no breaks. A
// break that leaves its row no taller costs nothing; otherwise the row with
// the most pieces allowed gives one up, the lowest such row first. The room
// left is measured only when some row is taller, which is seldom.
template <typename MeasureSpareLines>
RowPieces FitRows(const GradedSheet& graded, MeasureSpareLines spareLines)
{
    RowPieces pieces;
    pieces.fill(kMostPiecesOfALine);
    // Each row's height for each number of pieces, measured once when first
    // asked: fitting a shortened verdict tries many lengths.
    std::array<std::array<qsizetype, kMostPiecesOfALine + 1>, kRowCount> measured{};
    auto rowLines = [&](std::size_t row, qsizetype p) {
        qsizetype& lines = measured[row][static_cast<std::size_t>(p)];
        if (lines == 0)
            lines = RowLines(RowOf(graded, row), p);
        return lines;
    };
    auto extraLines = [&](std::size_t row) { return rowLines(row, pieces[row]) - rowLines(row, 1); };
    std::optional<qsizetype> spare;
    while (true) {
        qsizetype extra = 0;
        std::optional<std::size_t> giving;
        for (std::size_t row = 0; row < kRowCount; ++row) {
            if (extraLines(row) == 0)
                continue;
            extra += extraLines(row);
            if (!giving || pieces[row] >= pieces[*giving])
                giving = row;
        }
        if (!giving)
            return pieces;
        if (!spare)
            spare = spareLines();
        if (extra <= *spare)
            return pieces;
        --pieces[*giving];
    }
}

class ReportWriter {
public:
    // A writer that only measures how low the page reaches lets no column
    // use the free room beside a taller one: that changes no height.
    enum class Use { Page, Measure };
    ReportWriter(ReportPage& page, const RowPieces& pieces, Use use = Use::Page)
        : page_(page),
          pieces_(pieces),
          use_(use)
    {}

    void Write(const GradedSheet& graded, const ReportDateTexts& dateTexts);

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
    const RowPieces pieces_;
    const Use use_;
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
    fonts_.GradeFont = {fonts_.TitleFont.FontIndex, 14};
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

void ReportWriter::DrawCheck(const CheckResult& check, qsizetype columnCharacters, qsizetype maxPieces)
{
    const std::int32_t top = cursor_.Y;
    // Where each line's last piece stands, in line steps below the top: a
    // rule goes under that one.
    std::vector<std::int32_t> lastStep;
    lastStep.reserve(static_cast<std::size_t>(check.lines.size()));
    std::int32_t steps = 0;
    const auto putLine = [&](const QString& piece) {
        cursor_.Y += cursor_.LineStep;
        ++steps;
        Put(piece);
    };
    for (qsizetype i = 0; i < check.lines.size(); ++i) {
        const QString& line = check.lines.at(i);
        if (FitsAsItIs(line, columnCharacters))
            putLine(line);  // nearly every line: no list of pieces to build
        else
            for (const QString& piece : PiecesOf(check, i, columnCharacters, maxPieces))
                putLine(piece);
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
            const double right = left + static_cast<double>(rule.characters) * kRuleCharacterMm;
            page_.PutLine(static_cast<float>(left), static_cast<float>(y), static_cast<float>(right),
                          static_cast<float>(y), kRuleWidth);
        }
    }
}

void ReportWriter::Row(std::size_t index, const CheckedRow& row, std::int32_t gapAfter)
{
    const std::int32_t rowStartY = cursor_.Y;
    qsizetype leftPieces = pieces_[index];
    qsizetype rightPieces = pieces_[index];
    if (use_ == Use::Page && pieces_[index] < kMostPiecesOfALine) {
        const qsizetype rowLines = RowLines(row, pieces_[index]);
        leftPieces = ColumnPieces(row.left, kLeftColumnCharacters, pieces_[index], rowLines);
        rightPieces = ColumnPieces(row.right, kRightColumnCharacters, pieces_[index], rowLines);
    }
    cursor_.X = kLeftMargin;
    DrawCheck(row.left, kLeftColumnCharacters, leftPieces);
    const std::int32_t leftEndY = cursor_.Y;
    cursor_.X = cursor_.ColumnOffset + kLeftMargin;
    cursor_.Y = rowStartY;
    DrawCheck(row.right, kRightColumnCharacters, rightPieces);
    if (leftEndY > cursor_.Y)
        cursor_.Y = leftEndY;
    cursor_.Y += gapAfter;
    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
}

void ReportWriter::Write(const GradedSheet& graded, const ReportDateTexts& dateTexts)
{
    SetUpFonts();
    cursor_.X = kLeftMargin;
    cursor_.Y = kTitleBaseline;
    Select(fonts_.TitleFont);
    Put(words::kTitle.toString());

    cursor_.X = kLeftMargin;
    cursor_.Y = kPupilBaseline;
    Select(fonts_.PupilFont);
    Put(graded.pupilName);

    cursor_.X = kLeftMargin;
    cursor_.Y = kSectionsTop;
    cursor_.LineStep = kLineStep;
    cursor_.ColumnOffset = kColumnOffset;
    cursor_.Y += cursor_.LineStep;

    for (std::size_t row = 0; row < kRowCount; ++row) {
        Section(Sections()[row].heading, Sections()[row].criterion);
        Row(row, RowOf(graded, row), row + 1 < kRowCount ? kGapAfterRow : kGapBeforeSummary);
    }

    Select(fonts_.SummaryFont);
    Put(SummaryText(graded.tally));

    cursor_.X = kGradeX;
    Select(fonts_.GradeFont);
    Put(GradeText(graded.grade));

    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.TimeFont);
    const QString space = QStringLiteral(" ");
    Put(words::kSolvingTimeLabel % space % graded.solvingTime % QStringLiteral("   ") % words::kDateLabel % space
        % dateTexts.date % space % words::kAt % space % dateTexts.timeOfDay);

    cursor_.X = kLeftMargin;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.ScaleFont);
    Put(GradingScaleText(graded.tally.PointsPossible, graded.scale));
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

void WriteReport(ReportPage& page, const GradedSheet& graded, const ReportDateTexts& dateTexts)
{
    // Long lines may take more room than the page has; they then get fewer
    // pieces, down to one that ends in "...", which takes no more room than
    // a report without long lines. A verdict instead shortens what it repeats
    // of the pupil's answer, so its word and points stay on the page.
    const auto spareLines = [&] {
        RowPieces unbroken;
        unbroken.fill(1);
        LowestBaseline trial;
        ReportWriter(trial, unbroken, ReportWriter::Use::Measure).Write(graded, dateTexts);
        return std::max<qsizetype>(0, (kLowestBaseline - static_cast<qsizetype>(trial.lowest)) / kLineStep);
    };
    ReportWriter(page, FitRows(graded, spareLines)).Write(graded, dateTexts);
}

ReportDateTexts DateTextsFor(const QLocale& locale, const QDateTime& now)
{
    const auto texts = [&](const QLocale& l) {
        return ReportDateTexts{l.toString(now.date(), QLocale::ShortFormat),
                               FormatTimeOfDay(now.time(), LongTimeFormat::FromLocale(l))};
    };
    const auto printable = [](const QString& text) { return EncodeCp1250(text).count('?') == text.count(u'?'); };
    ReportDateTexts local = texts(locale);
    if (printable(local.date) && printable(local.timeOfDay))
        return local;
    return texts(QLocale::c());
}

DocumentInfo ReportDocumentInfo(const QString& programName, const QDateTime& now)
{
    DocumentInfo info;
    info.title = programName;
    info.creator = programName;
    // Author and producer are fixed, so that every report file, whichever
    // version of the program wrote it, shows the same in a viewer.
    info.author = QStringLiteral("QX");
    info.producer = QStringLiteral("fpGUI Toolkit 1.4.1");
    info.creationDate = now;
    return info;
}

GradingRun MakeGradedReport(const SheetSnapshot& sheet, const QString& programName, const QDateTime& now,
                            const GradingScale& scale)
{
    const GradedSheet graded = CheckSheet(sheet, scale);
    GradingRun run;
    run.tally = graded.tally;
    PdfReportPage page(ReportDocumentInfo(programName, now));
    WriteReport(page, graded, DateTextsFor(QLocale(), now));
    run.pdf = page.Finish();
    if (!run.pdf)
        run.error = QStringLiteral("Poročila ni bilo mogoče sestaviti: ") + page.errorText();
    return run;
}

}  // namespace kvizomat
