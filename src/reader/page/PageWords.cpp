// SPDX-License-Identifier: GPL-3.0-or-later
// The report page is read line by line: words are gathered into lines by
// their baselines, and only the lines whose first words the report writer
// always prints are looked at. The pupil's name is taken by its place under
// the title, never by its text, so no name can pass for another line.
#include "PageWords.h"

#include "ShownName.h"
#include "RecordFields.h"
#include "ReportConsistency.h"

#include "report/Grade.h"
#include "report/ReportLayout.h"
#include "report/ReportWords.h"
#include "sheet/PupilClass.h"
#include "scoring/CheckText.h"
#include "scoring/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace kvizomat::reader {

namespace {

// Lines of the report stand at least 5 mm apart; words of one line (the
// summary and the larger grade beside it) differ by a fraction of that.
constexpr double kSameLine = 1.5;
// The exercises stand in two columns, at 20 mm and at 140 mm from the page's
// left edge, in 12-point Courier: every word starts a whole number of
// characters (2.54 mm) from its column's edge. The two grids lie 0.61 mm
// apart, so a word is told to its column by its start even where a long line
// of the left column runs on past 140 mm.
constexpr double kLeftColumn = layout::kLeftMargin;
constexpr double kRightColumn = layout::kLeftMargin + layout::kColumnOffset;
constexpr double kCourierAdvance = layout::kExerciseCharacterMm;
static_assert(kLeftColumn == 20.0 && kRightColumn == 140.0);
constexpr double kOnGrid = 0.3;  // mm
// How far below the title's baseline the name's may lie: around where the
// writer puts it, closer to the next line than to the title.
constexpr double kNameBelowTitleMin = words::kNameBelowTitleMm - 4.0;
constexpr double kNameBelowTitleMax = words::kNameBelowTitleMm + 3.5;

struct Line {
    std::vector<const PageWord*> words;  // left to right
    double bottom = 0;
};

bool Finite(const PageWord& w)
{
    return std::isfinite(w.left) && std::isfinite(w.top) && std::isfinite(w.right)
           && std::isfinite(w.bottom);
}

std::vector<Line> GatherLines(const std::vector<PageWord>& words)
{
    std::vector<const PageWord*> sorted;
    sorted.reserve(words.size());
    for (const PageWord& w : words)
        if (!w.text.isEmpty() && Finite(w))
            sorted.push_back(&w);
    std::sort(sorted.begin(), sorted.end(), [](const PageWord* a, const PageWord* b) {
        return a->bottom != b->bottom ? a->bottom < b->bottom : a->left < b->left;
    });

    std::vector<Line> lines;
    for (const PageWord* w : sorted) {
        if (lines.empty() || w->bottom - lines.back().bottom > kSameLine)
            lines.push_back({{}, w->bottom});
        lines.back().words.push_back(w);
    }
    for (Line& line : lines)
        std::stable_sort(line.words.begin(), line.words.end(),
                         [](const PageWord* a, const PageWord* b) { return a->left < b->left; });
    return lines;
}

// Words from..to-1 of a line with the blanks between them as printed: the
// extractor drops blanks, so their number is told from the gap. A blank of
// the report's sans-serif face is about 0.3 of a word box's height.
QString JoinPrinted(const Line& line, std::size_t from, std::size_t to)
{
    QString out;
    for (std::size_t i = from; i < to && i < line.words.size(); ++i) {
        const PageWord& w = *line.words[i];
        if (i > from) {
            const double blank = 0.3 * (w.bottom - w.top);
            const double gap = w.left - line.words[i - 1]->right;
            int blanks = 1;
            if (blank > 0 && gap > blank && gap < 20 * blank)
                blanks = static_cast<int>(std::lround(gap / blank));
            out += QString(std::max(blanks, 1), u' ');
        }
        out += w.text;
    }
    return out;
}

QString JoinSingle(const Line& line)
{
    QString out;
    for (const PageWord* w : line.words) {
        if (!out.isEmpty())
            out += u' ';
        out += w->text;
    }
    return out;
}

const QString& WordAt(const Line& line, std::size_t i)
{
    static const QString none;
    return i < line.words.size() ? line.words[i]->text : none;
}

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
bool ParseSummary(const Line& line, ReportRecord& r)
{
    if (line.words.size() != 12 || WordAt(line, 0) != words::kCorrectLabel
        || WordAt(line, 2) != words::kWrongLabel || WordAt(line, 4) != words::kPointsLabel
        || WordAt(line, 6) != check::verdict::kOf || WordAt(line, 9) != u"%)"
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
bool ParseTimeLine(const Line& line, ReportRecord& r)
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
bool ParseScale(const Line& line, std::vector<ScaleStep>& steps)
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
            || WordAt(line, i + 3) != check::verdict::kPoints
            || !open.startsWith(u'(') || !ParseLimit(open.mid(1), step.tenths)
            || (close != u"%);" && close != u"%)."))
            return false;
        step.grade = named.grade;
        steps.push_back(step);
        i += 6;
    }
    return i == line.words.size() && steps.size() == 4;
}

// A plain number of points as a check prints it: "2", "2,5", "0.5".
bool ParsePoints(const QString& text, double& value)
{
    if (text.isEmpty() || text.size() > 8)
        return false;
    QString point = text;
    bool separator = false;
    for (qsizetype i = 0; i < point.size(); ++i) {
        if (point[i] == u',' || point[i] == u'.') {
            if (separator || i == 0 || i + 1 == point.size())
                return false;
            separator = true;
            point[i] = u'.';
        } else if (point[i] < u'0' || point[i] > u'9') {
            return false;
        }
    }
    bool ok = false;
    value = point.toDouble(&ok);
    return ok;
}

static_assert(words::kSections.size() == kOperationCount);

bool OnGrid(double left, double column)
{
    const double chars = (left - column) / kCourierAdvance;
    return chars > -0.5 && std::abs(chars - std::round(chars)) * kCourierAdvance < kOnGrid;
}

bool InRightColumn(const PageWord& w)
{
    if (OnGrid(w.left, kRightColumn))
        return true;
    // Words off both grids (the criterion line in its own face) by their place.
    return !OnGrid(w.left, kLeftColumn) && w.left > kRightColumn - 3;
}

bool EndsCut(const PageWord& w)
{
    return w.text.endsWith(QStringLiteral("..."));
}

// An exercise's verdict: "... je pravilen: 2 t od 2,5 t". It ends its
// column, except in a multiplication, where the line of partial products
// ("Postopek: ...") follows it. Whatever the pupil typed stands before it (the
// answer) or after "Postopek:" (the partial products), so the last verdict so
// placed counts; the sum of all eight against the summary catches a pupil's
// text that only looks like one. Reports saved before a verdict kept its
// points may show it cut at the column's edge, ending in "...".
Verdict ParseVerdict(const std::vector<const PageWord*>& column, bool procedureFollows)
{
    Verdict v;
    for (std::size_t i = column.size(); i-- > 0;) {
        if (i + 7 > column.size())
            continue;
        const bool placed = procedureFollows ? i + 7 < column.size() && column[i + 7]->text == check::verdict::kProcedure
                                             : i + 7 == column.size();
        const QString& word = column[i + 1]->text;
        if (!placed || column[i]->text != check::verdict::kIs
            || (word != check::verdict::kRight && word != check::verdict::kWrong)
            || column[i + 3]->text != check::verdict::kPoints || column[i + 4]->text != check::verdict::kOf
            || column[i + 6]->text != check::verdict::kPoints)
            continue;
        if (ParsePoints(column[i + 2]->text, v.points.earned) && ParsePoints(column[i + 5]->text, v.points.possible)
            && v.points.earned <= v.points.possible) {
            v.kind = Verdict::Kind::Read;
            v.right = word == check::verdict::kRight;
            v.at = i;
        }
        return v;
    }
    if (procedureFollows) {
        for (std::size_t i = 0; i + 1 < column.size(); ++i)
            if (EndsCut(*column[i]) && column[i + 1]->text == check::verdict::kProcedure)
                v.kind = Verdict::Kind::Cut;
    } else if (!column.empty() && EndsCut(*column.back())) {
        v.kind = Verdict::Kind::Cut;
    }
    return v;
}

// A figure of the worked exercise: plain digits, as the checks print them.
std::optional<std::int64_t> Figure(const QString& text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString Joined(const std::vector<const PageWord*>& words, std::size_t from, std::size_t to)
{
    QString out;
    for (std::size_t i = from; i < to && i < words.size(); ++i) {
        if (i > from)
            out += u' ';
        out += words[i]->text;
    }
    return out;
}

// One column of an exercise: its lines of words, top to bottom, and the same
// words in one run, in which its verdict was found.
struct Column {
    std::vector<std::vector<const PageWord*>> lines;
    std::vector<const PageWord*> words;
};

// The worked exercise above the verdict, as the checks lay it out:
//   addition, subtraction  "4567" / "+ 389" / "= 4956"
//   multiplication         "345 x 207" / a partial product a line / "= 71415"
//   division               "956 : 23 = 41" / a step a line, down to the remainder
// then the verdict, whose answer is what the pupil typed, and for a
// multiplication the pupil's partial products after "Postopek:". The words of
// the worked lines are never the pupil's, so they are read by their places in
// the lines; the answer is whatever stands between the verdict's first words
// and its "je".
std::optional<ExerciseRecord> ParseExercise(Operation op, const Column& column, const Verdict& verdict)
{
    if (verdict.kind != Verdict::Kind::Read || column.lines.empty())
        return std::nullopt;
    const auto& lines = column.lines;
    const auto& first = lines[0];
    ExerciseRecord e;
    e.points = verdict.points;
    e.right = verdict.right;
    std::size_t line = 1;
    // The one figure of a worked line, after its sign when it has one.
    const auto figureLine = [&](std::size_t at, QStringView sign) -> const QString* {
        if (at >= lines.size())
            return nullptr;
        const auto& l = lines[at];
        const std::size_t count = sign.isEmpty() ? 1 : 2;
        if (l.size() != count || (!sign.isEmpty() && l[0]->text != sign) || !Figure(l.back()->text))
            return nullptr;
        return &l.back()->text;
    };
    const auto keep = [&e](const QString* figure) {
        if (figure)
            e.worked.append(*figure);
        return figure != nullptr;
    };
    const auto operands = [&e](const QString& a, const QString& b) {
        const auto x = Figure(a);
        const auto y = Figure(b);
        if (!x || !y)
            return false;
        e.first = *x;
        e.second = *y;
        return true;
    };
    switch (op) {
    case Operation::Addition:
    case Operation::Subtraction: {
        const QString* b = figureLine(1, op == Operation::Addition ? u"+" : u"-");
        if (first.size() != 1 || !b || !operands(first[0]->text, *b) || !keep(figureLine(2, u"=")))
            return std::nullopt;
        line = 3;
        break;
    }
    case Operation::Multiplication: {
        if (first.size() != 3 || first[1]->text != u"x" || !operands(first[0]->text, first[2]->text))
            return std::nullopt;
        // One partial product per digit of the multiplier, then the product.
        const auto partials = static_cast<std::size_t>(first[2]->text.size());
        for (std::size_t k = 0; k < partials; ++k)
            if (!keep(figureLine(1 + k, {})))
                return std::nullopt;
        if (!keep(figureLine(1 + partials, u"=")))
            return std::nullopt;
        line = 2 + partials;
        break;
    }
    case Operation::Division: {
        if (first.size() != 5 || first[1]->text != u":" || first[3]->text != u"="
            || !operands(first[0]->text, first[2]->text) || !keep(Figure(first[4]->text) ? &first[4]->text : nullptr))
            return std::nullopt;
        while (line < lines.size() && keep(figureLine(line, {})))
            ++line;
        break;
    }
    }
    if (line >= lines.size())
        return std::nullopt;

    // Where the verdict begins in the column's run of words.
    std::size_t start = 0;
    for (std::size_t l = 0; l < line; ++l)
        start += lines[l].size();
    if (start >= verdict.at)
        return std::nullopt;
    // A right product is the one verdict that does not begin with "Odgovor".
    const bool lead = column.words[start]->text == check::verdict::kAnswer.trimmed();
    if (lead)
        ++start;
    else if (!(op == Operation::Multiplication && verdict.right))
        return std::nullopt;
    std::size_t answerEnd = verdict.at;
    if (op == Operation::Division) {
        // "Odgovor 41 z ostankom 13 je ...": the first "z ostankom" after the
        // answer's first word (an empty box shows "/").
        const QStringList with = check::verdict::kWithRemainder.toString().split(u' ');
        answerEnd = start + 1;
        while (answerEnd + 1 < verdict.at
               && !(column.words[answerEnd]->text == with[0] && column.words[answerEnd + 1]->text == with[1]))
            ++answerEnd;
        if (answerEnd + 2 >= verdict.at)
            return std::nullopt;
        e.remainder = Joined(column.words, answerEnd + 2, verdict.at);
    }
    if (start >= answerEnd)
        return std::nullopt;
    e.answer = Joined(column.words, start, answerEnd);
    if (op == Operation::Multiplication) {
        // After the verdict's seven words, "Postopek:" and what the pupil
        // wrote, each line as a word or more ("/" for none).
        for (std::size_t i = verdict.at + 8; i < column.words.size(); ++i)
            e.partials.append(column.words[i]->text);
        if (e.partials == QStringList{check::verdict::kBlank.toString()})
            e.partials.clear();
    }
    return e;
}

struct ExercisesRead {
    std::array<std::array<Verdict, 2>, kOperationCount> verdicts{};
    // Empty when any of the eight could not be read whole.
    std::optional<std::array<ExerciseRecord, kExerciseCount>> exercises;
};

// Each operation's heading, then its two exercises side by side down to the
// next heading or the summary: the upper exercise's verdict in the left
// column, the lower one's in the right. Empty when a heading is missing.
std::optional<ExercisesRead> ParseExercises(const std::vector<Line>& lines, std::size_t from, std::size_t summary)
{
    std::array<std::size_t, kOperationCount + 1> heads{};
    std::size_t at = from;
    for (std::size_t op = 0; op < kOperationCount; ++op) {
        const QStringView heading = words::kSections[op].printed;
        while (at < summary && !(lines[at].words.size() == 1 && WordAt(lines[at], 0) == heading))
            ++at;
        if (at == summary)
            return std::nullopt;
        heads[op] = at++;
    }
    heads[kOperationCount] = summary;

    ExercisesRead read;
    std::array<ExerciseRecord, kExerciseCount> exercises{};
    bool whole = true;
    for (std::size_t op = 0; op < kOperationCount; ++op) {
        std::array<Column, 2> columns;
        for (std::size_t l = heads[op] + 1; l < heads[op + 1]; ++l) {
            // The criterion line under the heading runs across both columns.
            const bool criterion = l == heads[op] + 1 && JoinSingle(lines[l]) == words::kSections[op].criterion;
            std::array<std::vector<const PageWord*>, 2> parts;
            for (const PageWord* w : lines[l].words) {
                const std::size_t side = InRightColumn(*w) ? 1 : 0;
                columns[side].words.push_back(w);
                parts[side].push_back(w);
            }
            for (std::size_t side = 0; side < 2; ++side)
                if (!criterion && !parts[side].empty())
                    columns[side].lines.push_back(std::move(parts[side]));
        }
        const auto operation = static_cast<Operation>(op);
        const bool multiplication = operation == Operation::Multiplication;
        for (std::size_t side = 0; side < 2; ++side) {
            Column& column = columns[side];
            Verdict& verdict = read.verdicts[op][side];
            verdict = ParseVerdict(column.words, multiplication);
            // The criterion's words stand before the exercise's in the run.
            std::size_t criterionWords = 0;
            while (criterionWords < column.words.size() && !column.lines.empty()
                   && column.words[criterionWords] != column.lines[0][0])
                ++criterionWords;
            if (verdict.kind == Verdict::Kind::Read) {
                column.words.erase(column.words.begin(), column.words.begin() + static_cast<std::ptrdiff_t>(criterionWords));
                verdict.at -= std::min(verdict.at, criterionWords);
            }
            const std::optional<ExerciseRecord> e = whole ? ParseExercise(operation, column, verdict) : std::nullopt;
            if (e)
                exercises[2 * op + side] = *e;
            else
                whole = false;
        }
    }
    if (whole)
        read.exercises = exercises;
    return read;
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

PageReading ReadReportPage(const std::vector<PageWord>& words)
{
    const std::vector<Line> lines = GatherLines(words);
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
