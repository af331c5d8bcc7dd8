// The graded report from top to bottom: title, pupil, the four sections with
// two exercises each, summary and grade, solving time and date, grading scale.
#include "report/ReportAssembly.h"

#include "report/PdfReportPage.h"
#include "scoring/Checks.h"
#include "scoring/NumberText.h"
#include "scoring/TextTrim.h"
#include "sheet/AttemptClock.h"

#include <QLocale>

#include <limits>

namespace kvizomat {

namespace {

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

// The line breaks a pasted or typed text may carry.
bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString FirstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsLineBreak(text[i]))
            return text.left(i);
    return text;
}

QStringList Lines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        lines.append(text.mid(start, i - start));
        // A CR LF pair is one break.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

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
    // Draws one row of two checks: the left at X = 20, the right one column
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
    cursor_.X = 20;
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
    cursor_.X = 20;
    DrawCheck(left);
    const std::int32_t leftEndY = cursor_.Y;
    cursor_.X = cursor_.ColumnOffset + 20;
    cursor_.Y = rowStartY;
    DrawCheck(right);
    if (leftEndY > cursor_.Y)
        cursor_.Y = leftEndY;
    cursor_.Y += gapAfter;
    cursor_.X = 20;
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
    cursor_.X = 20;
    cursor_.Y = 20;
    Select(fonts_.TitleFont);
    Put(kTitle);

    cursor_.X = 20;
    cursor_.Y = 27;
    Select(fonts_.PupilFont);
    Put(sheet.pupilName);

    cursor_.X = 20;
    cursor_.Y = 30;
    cursor_.LineStep = 5;
    cursor_.ColumnOffset = 120;
    cursor_.Y += 5;

    auto sum = [&](const Operands& o, const QString& box) {
        return CheckAddition(o.first, o.second, ParseAnswer(FirstLine(box)));
    };
    auto difference = [&](const Operands& o, const QString& box) {
        return CheckSubtraction(o.first, o.second, ParseAnswer(FirstLine(box)));
    };
    auto product = [&](const Operands& o, const QString& box, const QString& partials) {
        return CheckMultiplication(o.first, o.second, ParseAnswer(FirstLine(box)), Lines(partials));
    };
    auto quotient = [&](const Operands& o, const QString& box, const QString& remainder) {
        return CheckDivision(o.first, o.second, ParseAnswer(FirstLine(box)),
                             TrimSpacesAndControls(FirstLine(remainder)).toString());
    };

    Section(QStringLiteral("Sestevanje"), kDigitCriterion);
    Row(sum(ex.add0, sheet.add03), sum(ex.add1, sheet.add13), 2);
    Section(QStringLiteral("Odstevanje"), kDigitCriterion);
    Row(difference(ex.sub0, sheet.sub03), difference(ex.sub1, sheet.sub13), 2);
    Section(QStringLiteral("Mnozenje"), kMultiplicationCriterion);
    Row(product(ex.mul0, sheet.mul03, sheet.mul02), product(ex.mul1, sheet.mul13, sheet.mul12), 2);
    Section(QStringLiteral("Deljenje"), kDivisionCriterion);
    Row(quotient(ex.div0, sheet.div03, sheet.div04), quotient(ex.div1, sheet.div13, sheet.div14), 5);

    tally_.ScorePercent = ScorePercentOf(tally_.PointsEarned, tally_.PointsPossible);
    Select(fonts_.SummaryFont);
    Put(SummaryText(tally_));

    cursor_.X = 155;
    page_.SetFont(fonts_.SummaryFont.FontIndex, fonts_.SummaryFont.FontSize + 2);
    page_.SetFillColor(kBlack);
    Put(GradeText(tally_.ScorePercent));

    cursor_.X = 20;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.TimeFont);
    Put(QStringLiteral("Cas resevanja: ") + sheet.solvingTime + QStringLiteral(" ") +
        QStringLiteral("  Datum: ") + dateTexts.date + QStringLiteral(" ob ") + dateTexts.timeOfDay);

    cursor_.X = 20;
    cursor_.Y += cursor_.LineStep;
    Select(fonts_.ScaleFont);
    Put(GradingScaleText(tally_.PointsPossible));
}

}  // namespace

std::int32_t ParseAnswer(const QString& text)
{
    if (TrimSpacesAndControls(text).isEmpty())
        return 0;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return 0;
    // Plain decimal digits only: no base prefixes, and a value beyond the
    // 32-bit range is no answer rather than a wrapped one.
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

double ScorePercentOf(double earned, double possible)
{
    // Nothing earned is 0 % without dividing, so an empty sheet never divides by zero.
    return earned == 0 ? 0 : earned * 100 / possible;
}

QString SummaryText(const ScoreTally& tally)
{
    return QStringLiteral("Pravilnih: ") + QString::number(tally.CorrectCount) +
           QStringLiteral("   Napacnih: ") + QString::number(tally.WrongCount) +
           QStringLiteral("   Tock: ") + FormatFixedDecimals(tally.PointsEarned, 1) +
           QStringLiteral(" od ") + FormatFixedDecimals(tally.PointsPossible, 1) +
           QStringLiteral(" (") + FormatFixedDecimals(tally.ScorePercent, 2) + QStringLiteral(" %)");
}

QString GradingScaleText(double pointsPossible)
{
    return QStringLiteral("Kriterij ocenjevanja: ") + QStringLiteral("Zadostno(2) od ") +
           FormatFixedDecimals(pointsPossible * 0.45, 1) + QStringLiteral(" t (45 %); ") +
           QStringLiteral("Dobro(3) od ") + FormatFixedDecimals(pointsPossible * 0.64, 1) +
           QStringLiteral(" t (64 %); ") + QStringLiteral("Pravdobro(4) od ") +
           FormatFixedDecimals(pointsPossible * 0.78, 1) + QStringLiteral(" t (78 %); ") +
           QStringLiteral("Odlicno(5) od ") + FormatFixedDecimals(pointsPossible * 0.9, 1) +
           QStringLiteral(" t (90 %). ");
}

QString GradeText(double scorePercent)
{
    if (scorePercent >= 90)
        return QStringLiteral("Ocena: Odlicno(5)");
    if (scorePercent >= 78)
        return QStringLiteral("Ocena: Pravdobro(4)");
    if (scorePercent >= 64)
        return QStringLiteral("Ocena: Dobro(3)");
    if (scorePercent >= 45)
        return QStringLiteral("Ocena: Zadostno(2)");
    return QStringLiteral("Ocena: Nezadostno(1)");
}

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
