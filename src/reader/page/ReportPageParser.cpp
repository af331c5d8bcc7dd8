// SPDX-License-Identifier: GPL-3.0-or-later
// The report page is read line by line: words are gathered into lines by
// their baselines, and only the lines whose first words the report writer
// always prints are looked at. The pupil's name is taken by its place under
// the title, never by its text, so no name can pass for another line.
#include "ReportPageParser.h"

#include "ExerciseColumns.h"
#include "PageLines.h"

#include "ShownName.h"
#include "RecordFields.h"
#include "ReportConsistency.h"

#include "report/Grade.h"
#include "report/ReportWords.h"
#include "sheet/PupilClass.h"
#include "scoring/CheckText.h"
#include "scoring/NumberText.h"

#include <QRegularExpression>

#include <algorithm>

namespace kvizomat::reader {

namespace {

// How far below the title's baseline the name's may lie: around where the
// writer puts it, closer to the next line than to the title.
constexpr double kNameBelowTitleMin = words::kNameBelowTitleMm - 4.0;
constexpr double kNameBelowTitleMax = words::kNameBelowTitleMm + 3.5;

// A count of exercises: a few plain digits.
bool ParseCount(const QString& text, int& value)
{
    if (text.isEmpty() || text.size() > 4)
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// A figure with a fixed number of decimals after a comma or a point, as the
// report writes it under either separator. Gives the value and the text with
// a decimal comma.
bool ParseFixed(const QString& text, int decimals, double& value, QString& commaText)
{
    const qsizetype sep = text.size() - decimals - 1;
    if (sep < 1 || sep > 7 || (text[sep] != u',' && text[sep] != u'.'))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i != sep && (text[i] < u'0' || text[i] > u'9'))
            return false;
    commaText = text;
    commaText[sep] = u',';
    QString pointText = text;
    pointText[sep] = u'.';
    bool ok = false;
    value = pointText.toDouble(&ok);
    return ok;
}

// "Odlicno(5)"
bool ParseGrade(const QString& text, ReportRecord& r)
{
    for (const words::GradeWord& g : words::kGradeWords) {
        if (text == words::PrintedGrade(g.grade)) {
            r.grade = g.grade;
            r.gradeWord = g.printed.toString();
            return true;
        }
    }
    return false;
}

// "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)" and, on the
// same baseline, "Ocena: Dobro(3)".
bool ParseSummary(const PageLine& line, ReportRecord& r)
{
    if (line.words.size() != 12 || WordAt(line, 0) != words::kCorrectLabel || WordAt(line, 2) != words::kWrongLabel
        || WordAt(line, 4) != words::kPointsLabel || WordAt(line, 6) != check::verdict::kOf || WordAt(line, 9) != u"%)"
        || WordAt(line, 10) != words::kGradeLabel)
        return false;
    const QString& percent = WordAt(line, 8);
    if (!percent.startsWith(u'('))
        return false;
    return ParseCount(WordAt(line, 1), r.correct) && ParseCount(WordAt(line, 3), r.wrong)
           && ParseFixed(WordAt(line, 5), 1, r.pointsEarned, r.pointsEarnedText)
           && ParseFixed(WordAt(line, 7), 1, r.pointsPossible, r.pointsPossibleText)
           && ParseFixed(percent.mid(1), 2, r.percent, r.percentText) && r.percent <= 100
           && r.pointsEarned <= r.pointsPossible && ParseGrade(WordAt(line, 11), r);
}

// "Cas resevanja: 0:12:34   Datum: 14. 03. 26 ob 15:04:05"
bool ParseTimeLine(const PageLine& line, ReportRecord& r)
{
    if (WordAt(line, 0) + u' ' + WordAt(line, 1) != words::kSolvingTimeLabel)
        return false;
    std::size_t datum = 2;
    while (datum < line.words.size() && WordAt(line, datum) != words::kDateLabel)
        ++datum;
    std::size_t ob = datum + 1;
    while (ob < line.words.size() && WordAt(line, ob) != words::kAt)
        ++ob;
    if (datum == 2 || ob >= line.words.size() || ob == datum + 1 || ob + 1 >= line.words.size())
        return false;
    r.solvingTime = JoinPrinted(line, 2, datum);
    r.date = JoinPrinted(line, datum + 1, ob);
    r.timeOfDay = JoinPrinted(line, ob + 1, line.words.size());
    return true;
}

// A limit as the scale line prints it: a whole percent ("45") or one with
// one decimal after a comma or a point ("45,5"), in tenths of a percent.
bool ParseLimit(const QString& text, int& tenths)
{
    const qsizetype sep = text.size() - 2;
    const bool decimal = sep >= 1 && (text[sep] == u',' || text[sep] == u'.');
    const QString whole = decimal ? text.left(sep) : text;
    int value = 0;
    if (!ParseCount(whole, value))
        return false;
    tenths = value * 10;
    if (decimal) {
        const QChar digit = text[sep + 1];
        if (digit < u'0' || digit > u'9')
            return false;
        tenths += digit.unicode() - u'0';
    }
    return true;
}

// "Kriterij ocenjevanja: Zadostno(2) od 10,4 t (45 %); Dobro(3) od ... (90 %). "
// as four grades, each with its points and its limit, lowest first.
bool ParseScale(const PageLine& line, std::vector<ScaleStep>& steps)
{
    if (WordAt(line, 0) + u' ' + WordAt(line, 1) != words::kScaleLabel)
        return false;
    // Each step is five words: "Dobro(3)" "od" "14,7" "t" "(64" then "%);" or "%).".
    std::size_t i = 2;
    while (i + 5 < line.words.size() && steps.size() < 5) {
        ScaleStep step;
        ReportRecord named;
        double points = 0;
        const QString& open = WordAt(line, i + 4);
        const QString& close = WordAt(line, i + 5);
        if (!ParseGrade(WordAt(line, i), named) || WordAt(line, i + 1) != check::verdict::kOf
            || !ParseFixed(WordAt(line, i + 2), 1, points, step.pointsText)
            || WordAt(line, i + 3) != check::verdict::kPoints || !open.startsWith(u'(')
            || !ParseLimit(open.mid(1), step.tenths) || (close != u"%);" && close != u"%)."))
            return false;
        step.grade = named.grade;
        steps.push_back(step);
        i += 6;
    }
    return i == line.words.size() && steps.size() == 4;
}

}  // namespace

QString InconsistentReason()
{
    return QStringLiteral("poročilo se ne ujema samo s seboj");
}

QString NotAReportReason()
{
    return QStringLiteral("ni poročilo Kvizomata");
}

PageReading ParseReportPage(const std::vector<PageWord>& words)
{
    const std::vector<PageLine> lines = GatherLines(words);
    std::size_t title = 0;
    while (title < lines.size() && JoinSingle(lines[title]) != words::kTitle)
        ++title;
    if (title == lines.size())
        return {std::nullopt, NotAReportReason()};

    ReportRecord r;
    std::size_t next = title + 1;
    std::size_t nameLine = lines.size();
    if (next < lines.size()) {
        const double below = lines[next].bottom - lines[title].bottom;
        if (below > kNameBelowTitleMin && below < kNameBelowTitleMax) {
            r.name = WithoutFormatCharacters(JoinPrinted(lines[next], 0, lines[next].words.size()));
            nameLine = next;
            ++next;
        }
    }

    // A summary drawn over another (hidden under it, or beside it) makes two.
    // The name is the pupil's own text and may hold anything.
    int summaries = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const PageWord* w : lines[i].words)
            summaries += i != nameLine && w->text == words::kCorrectLabel ? 1 : 0;
    if (summaries > 1)
        return {std::nullopt, InconsistentReason()};

    std::size_t summary = next;
    while (summary < lines.size() && WordAt(lines[summary], 0) != words::kCorrectLabel)
        ++summary;
    if (summary == lines.size() || !ParseSummary(lines[summary], r))
        return {std::nullopt, NotAReportReason()};
    if (summary + 1 == lines.size() || !ParseTimeLine(lines[summary + 1], r))
        return {std::nullopt, NotAReportReason()};
    std::vector<ScaleStep> scale;
    if (summary + 2 == lines.size() || !ParseScale(lines[summary + 2], scale) || !SummaryConsistent(r, scale))
        return {std::nullopt, InconsistentReason()};
    // What only the pupil's program could have written: the verdicts behind
    // the summary, and a real date, time of day and solving time.
    const auto exercises = ParseExercises(lines, next, summary);
    if (!exercises)
        return {std::nullopt, NotAReportReason()};
    r.when = ReadDateTime(r.date, r.timeOfDay);
    if (!VerdictsAgree(exercises->verdicts, r) || !r.when.isValid() || !RealSolvingTime(r.solvingTime))
        return {std::nullopt, InconsistentReason()};
    if (r.operations)
        r.exercises = exercises->exercises;
    r.className = ClassFromName(r.name);
    r.printedGrade = r.grade;
    return {std::move(r), {}};
}

}  // namespace kvizomat::reader
