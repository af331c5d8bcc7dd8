// SPDX-License-Identifier: GPL-3.0-or-later
// The exercises are checked by running the very checks that graded them on
// what the report echoes of the pupil's answers, so that the overview never
// keeps a second copy of the grading rules.
#include "ExerciseCheck.h"

#include "ReportPageParser.h"

#include "report/ReportWords.h"
#include "scoring/AnswerText.h"
#include "scoring/CheckText.h"
#include "scoring/Checks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace kvizomat::reader {

namespace {

constexpr QChar kShortened = u'\u2026';
// Where a line of partial products was too long for its column it ends in "...".
const QString kCut = QStringLiteral("...");

// The figures a check works out, as its lines print them: the last word of
// each worked line but the first, and for a division the quotient that ends
// the first.
QStringList WorkedFigures(const CheckResult& check, Operation op)
{
    QStringList figures;
    const auto last = [](const QString& line) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        return words.isEmpty() ? QString() : words.last();
    };
    if (op == Operation::Division)
        figures.append(last(check.lines.value(0)));
    for (qsizetype i = 1; i < check.verdictLine; ++i)
        if (op == Operation::Multiplication || op == Operation::Division || i == check.verdictLine - 1)
            figures.append(last(check.lines.at(i)));
    return figures;
}

// The answer as grading read it. An answer the report shortened is longer
// than any number a box holds, so it was no number.
Answer EchoedAnswer(const QString& echoed)
{
    if (echoed.endsWith(kShortened))
        return Answer::Unreadable(echoed);
    return ReadAnswer(echoed);
}

// What the remainder box held as the verdict shows it: "/" is an empty box.
QString EchoedRemainder(const QString& echoed)
{
    return echoed == check::verdict::kBlank ? QString() : echoed;
}

bool SamePoints(const CheckResult& check, const ExerciseRecord& e)
{
    return check.right == e.right && check.earned == e.points.earned && check.possible == e.points.possible;
}

// The most of the expected partial products that the pupil's lines can have
// matched, whichever way the words after "Postopek:" were split into lines
// (a line "1 380" prints as two words). Grading matches each expected partial
// product to one equal line, so only how many of each value matched counts.
int MostMatchedPartials(const QStringList& expected, const QStringList& words)
{
    std::map<QString, int> wanted;
    for (const QString& p : expected)
        ++wanted[p];
    std::vector<QString> values;
    for (const auto& [value, count] : wanted)
        values.push_back(value);
    // A state counts the matches of each value; at most five partial
    // products, so few states.
    using State = std::vector<int>;
    std::vector<std::set<State>> reach(static_cast<std::size_t>(words.size()) + 1);
    reach[0].insert(State(values.size(), 0));
    // A number in groups of three is at most a few words.
    constexpr qsizetype kLongestLine = 8;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (const State& state : reach[static_cast<std::size_t>(i)]) {
            reach[static_cast<std::size_t>(i) + 1].insert(state);
            QString line;
            for (qsizetype j = i; j < words.size() && j < i + kLongestLine; ++j) {
                line += (j > i ? QStringLiteral(" ") : QString()) + words.at(j);
                const QString value = WithoutDigitGroups(line);
                const auto at = std::find(values.begin(), values.end(), value);
                if (at == values.end())
                    continue;
                const auto v = static_cast<std::size_t>(at - values.begin());
                if (state[v] < wanted[value]) {
                    State more = state;
                    ++more[v];
                    reach[static_cast<std::size_t>(j) + 1].insert(more);
                }
            }
        }
    }
    int most = 0;
    for (const State& state : reach.back()) {
        int matched = 0;
        for (int n : state)
            matched += n;
        most = std::max(most, matched);
    }
    return most;
}

bool MultiplicationAgrees(std::int32_t a, std::int32_t b, const ExerciseRecord& e, const CheckResult& worked)
{
    const CheckResult product = CheckMultiplication(a, b, EchoedAnswer(e.answer), {});
    if (product.right != e.right || product.possible != e.points.possible)
        return false;
    const double forPartials = e.points.earned - product.earned;
    const double halves = forPartials * 2;
    if (forPartials < 0 || halves != static_cast<int>(halves))
        return false;
    // The expected partial products are the worked lines but the last.
    const QStringList figures = WorkedFigures(worked, Operation::Multiplication);
    const QStringList expected = figures.mid(0, figures.size() - 1);
    const bool cut = !e.partials.isEmpty() && e.partials.back().endsWith(kCut);
    // A line of partial products cut short hides how many matched; only
    // more than the multiplier has digits is impossible.
    if (cut)
        return halves <= static_cast<double>(expected.size());
    return halves <= MostMatchedPartials(expected, e.partials);
}

bool DivisionAgrees(std::int32_t a, std::int32_t b, const ExerciseRecord& e)
{
    // The verdict reads "Odgovor <quotient> z ostankom <remainder> je ...";
    // either box may itself hold "z ostankom", so every split is tried.
    const QString with = u' ' + check::verdict::kWithRemainder.toString() + u' ';
    const QString echoed = e.answer + with + e.remainder;
    for (qsizetype at = echoed.indexOf(with); at >= 0; at = echoed.indexOf(with, at + 1)) {
        const CheckResult check = CheckDivision(a, b, EchoedAnswer(echoed.left(at)),
                                                EchoedRemainder(echoed.mid(at + with.size())));
        if (SamePoints(check, e))
            return true;
    }
    return false;
}

QString ExerciseName(std::size_t k, const ExerciseRecord& e)
{
    const Operation op = OperationOf(k);
    const QString which = k % 2 == 0 ? QStringLiteral("prvo") : QStringLiteral("drugo");
    return which + u' ' + words::kSections[k / 2].written.toString().toLower() + QStringLiteral(" (")
           + QString::number(e.first) + u' ' + SignOf(ShownSigns(), op) + u' ' + QString::number(e.second) + u')';
}

bool InRange(std::int64_t n)
{
    return n > 0 && n <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

QString CheckExercises(const ReportRecord& record)
{
    if (!record.exercises)
        return {};
    for (std::size_t k = 0; k < kExerciseCount; ++k) {
        const ExerciseRecord& e = (*record.exercises)[k];
        const Operation op = OperationOf(k);
        const QString reason = InconsistentReason() + QStringLiteral(": ") + ExerciseName(k, e);
        if (!InRange(e.first) || !InRange(e.second))
            return reason + QStringLiteral(" ni izračunano prav");
        const auto a = static_cast<std::int32_t>(e.first);
        const auto b = static_cast<std::int32_t>(e.second);
        CheckResult worked;
        switch (op) {
        case Operation::Addition:
            worked = CheckAddition(a, b, EchoedAnswer(e.answer));
            break;
        case Operation::Subtraction:
            worked = CheckSubtraction(a, b, EchoedAnswer(e.answer));
            break;
        case Operation::Multiplication:
            worked = CheckMultiplication(a, b, EchoedAnswer(e.answer), {});
            break;
        case Operation::Division:
            worked = CheckDivision(a, b, EchoedAnswer(e.answer), {});
            break;
        }
        if (WorkedFigures(worked, op) != e.worked)
            return reason + QStringLiteral(" ni izračunano prav");
        bool agrees = false;
        switch (op) {
        case Operation::Addition:
        case Operation::Subtraction:
            agrees = SamePoints(worked, e);
            break;
        case Operation::Multiplication:
            agrees = MultiplicationAgrees(a, b, e, worked);
            break;
        case Operation::Division:
            agrees = DivisionAgrees(a, b, e);
            break;
        }
        if (!agrees)
            return reason + QStringLiteral(" ni ocenjeno prav");
    }
    return {};
}

}  // namespace kvizomat::reader
