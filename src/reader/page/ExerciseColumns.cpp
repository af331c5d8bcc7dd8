// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the worked exercises back: each word is told to its column by
// where it starts, each column's verdict found from its end, and the figures
// above it read by their places in the lines.
#include "ExerciseColumns.h"

#include "report/ReportLayout.h"
#include "report/ReportWords.h"
#include "scoring/CheckText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvizomat::reader {

namespace {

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
        const bool placed = procedureFollows
                                ? i + 7 < column.size() && column[i + 7]->text == check::verdict::kProcedure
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

// The worked lines of an exercise, as the checks lay them out:
//   addition, subtraction  "4567" / "+ 389" / "= 4956"
//   multiplication         "345 x 207" / a partial product a line / "= 71415"
//   division               "956 : 23 = 41" / a step a line, down to the remainder
// The words of the worked lines are never the pupil's, so they are read by
// their places in the lines. Gives the operands and the worked figures in e,
// and the number of worked lines; nothing when they are not as printed.
std::optional<std::size_t> ReadWorkedLines(Operation op, const std::vector<std::vector<const PageWord*>>& lines,
                                           ExerciseRecord& e)
{
    const auto& first = lines[0];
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
        return 3;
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
        return 2 + partials;
    }
    case Operation::Division: {
        if (first.size() != 5 || first[1]->text != u":" || first[3]->text != u"="
            || !operands(first[0]->text, first[2]->text) || !keep(Figure(first[4]->text) ? &first[4]->text : nullptr))
            return std::nullopt;
        std::size_t line = 1;
        while (line < lines.size() && keep(figureLine(line, {})))
            ++line;
        return line;
    }
    }
    return std::nullopt;
}

// What the pupil typed, from the verdict below the worked lines: the answer
// is whatever stands between the verdict's first words and its "je", and for
// a multiplication the pupil's partial products follow "Postopek:".
bool ReadAnswers(Operation op, const Column& column, const Verdict& verdict, std::size_t workedLines, ExerciseRecord& e)
{
    if (workedLines >= column.lines.size())
        return false;
    // Where the verdict begins in the column's run of words.
    std::size_t start = 0;
    for (std::size_t l = 0; l < workedLines; ++l)
        start += column.lines[l].size();
    if (start >= verdict.at)
        return false;
    // A right product is the one verdict that does not begin with "Odgovor".
    const bool lead = column.words[start]->text == check::verdict::kAnswer.trimmed();
    if (lead)
        ++start;
    else if (!(op == Operation::Multiplication && verdict.right))
        return false;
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
            return false;
        e.remainder = Joined(column.words, answerEnd + 2, verdict.at);
    }
    if (start >= answerEnd)
        return false;
    e.answer = Joined(column.words, start, answerEnd);
    if (op == Operation::Multiplication) {
        // After the verdict's seven words, "Postopek:" and what the pupil
        // wrote, each line as a word or more ("/" for none).
        for (std::size_t i = verdict.at + 8; i < column.words.size(); ++i)
            e.partials.append(column.words[i]->text);
        if (e.partials == QStringList{check::verdict::kBlank.toString()})
            e.partials.clear();
    }
    return true;
}

// The worked exercise above a verdict that was read, then the pupil's answers.
std::optional<ExerciseRecord> ParseExercise(Operation op, const Column& column, const Verdict& verdict)
{
    if (verdict.kind != Verdict::Kind::Read || column.lines.empty())
        return std::nullopt;
    ExerciseRecord e;
    e.points = verdict.points;
    e.right = verdict.right;
    const std::optional<std::size_t> workedLines = ReadWorkedLines(op, column.lines, e);
    if (!workedLines || !ReadAnswers(op, column, verdict, *workedLines, e))
        return std::nullopt;
    return e;
}

}  // namespace

std::optional<ExercisesRead> ParseExercises(const std::vector<PageLine>& lines, std::size_t from, std::size_t summary)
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
                column.words.erase(column.words.begin(),
                                   column.words.begin() + static_cast<std::ptrdiff_t>(criterionWords));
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

}  // namespace kvizomat::reader
