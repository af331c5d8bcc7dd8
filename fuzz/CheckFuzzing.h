// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the four check targets share: operands drawn within the sheet's
// ranges, an answer that is sometimes exact, near or anything at all, and the
// invariants every check's result keeps whatever the pupil typed.
#pragma once

#include "FuzzSupport.h"
#include "scoring/AnswerText.h"
#include "scoring/Checks.h"
#include "scoring/ScoreTally.h"

#include <cmath>
#include <limits>
#include <utility>

namespace kvizomat::fuzz {

// The operands of either of the sheet's two exercises of an operation.
inline Operands SheetOperands(FuzzedDataProvider& data, Operation operation)
{
    const bool second = data.ConsumeBool();
    return SheetOperands(data, kOperandRanges[2 * static_cast<std::size_t>(operation) + (second ? 1 : 0)]);
}

// Right answers and near misses are what pupils type; a blind fuzzer would
// almost never hit them, so they get their own share of the inputs.
inline std::int32_t TypedNumber(FuzzedDataProvider& data, std::int64_t exact)
{
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return static_cast<std::int32_t>(exact);
    case 1:
        return static_cast<std::int32_t>(exact + data.ConsumeIntegralInRange<std::int64_t>(-1000, 1000));
    default:
        return data.ConsumeIntegral<std::int32_t>();
    }
}

// A number in groups of three digits, as schoolbooks print large ones.
inline QString Grouped(std::int64_t number)
{
    QString digits = QString::number(number < 0 ? -number : number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return number < 0 ? u'-' + digits : digits;
}

// What a pupil leaves in an answer box: nothing but blanks and line breaks,
// a number in plain or grouped digits (perhaps with blanks around it), or
// any text at all.
inline QString AnswerBox(FuzzedDataProvider& data, std::int64_t exact)
{
    static const QString kBlanks[] = {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n"),
                                      QStringLiteral("\r\n")};
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
        QString box;
        const int count = data.ConsumeIntegralInRange<int>(0, 6);
        for (int i = 0; i < count; ++i)
            box += kBlanks[data.ConsumeIntegralInRange<int>(0, 3)];
        return box;
    }
    case 1:
        return QString(data.ConsumeIntegralInRange<int>(0, 2), u' ') + QString::number(TypedNumber(data, exact))
               + QString(data.ConsumeIntegralInRange<int>(0, 2), u' ');
    case 2:
        return Grouped(TypedNumber(data, exact));
    default:
        return ConsumeText(data, 64);
    }
}

// How the verdict must show what the box held: "/" for a blank line, the
// number for a number, and otherwise the line as typed; "0" only where the
// pupil typed a zero. Returns whether the box was read as blank.
inline bool RequireAnswerShown(const QString& box, const kvizomat::Answer& read)
{
    const QString line = TrimSpacesAndControls(FirstLine(box)).toString();
    const QString shown = read.shown();
    if (line.isEmpty()) {
        FUZZ_REQUIRE(read.kind() == kvizomat::Answer::Kind::Blank && shown == u"/", "a blank box is shown as /");
        return true;
    }
    FUZZ_REQUIRE(read.kind() != kvizomat::Answer::Kind::Blank, "a box with text is not blank");
    if (read.kind() == kvizomat::Answer::Kind::Unreadable)
        FUZZ_REQUIRE(shown == line, "an unreadable answer is shown as typed");
    if (shown == u"0") {
        bool onlyZeros = line.contains(u'0');
        for (const QChar c : line)
            onlyZeros = onlyZeros && (c == u'0' || c == u' ' || c == u'+' || c == u'-');
        FUZZ_REQUIRE(onlyZeros, "0 is shown only for a typed zero");
    }
    return false;
}

// One check's result, counted into a fresh tally.
struct CheckRun {
    explicit CheckRun(CheckResult checked) : result(std::move(checked)) { tally.Count(result); }
    CheckResult result;
    ScoreTally tally;
};

// What every check keeps: one count grows, points in halves with earned never
// above possible, the stated number of lines with the verdict among them, and
// every rule under a line that is drawn by then.
// fullMarksWhenRight: whether a right verdict means every point; a right
// product earns its point whatever the partial products were.
inline void RequireCheckInvariants(const CheckRun& run, int expectedLines, bool expectedRight,
                                   bool fullMarksWhenRight = true)
{
    const ScoreTally& t = run.tally;
    FUZZ_REQUIRE(t.CorrectCount + t.WrongCount == 1, "exactly one count grows");
    FUZZ_REQUIRE(t.CorrectCount == (expectedRight ? 1 : 0), "the verdict follows the exact result");
    FUZZ_REQUIRE(t.PointsPossible > 0, "something can be earned");
    FUZZ_REQUIRE(t.PointsEarned >= 0 && t.PointsEarned <= t.PointsPossible, "earned within possible");
    FUZZ_REQUIRE(!expectedRight || !fullMarksWhenRight || t.PointsEarned == t.PointsPossible,
                 "a right answer earns everything");
    FUZZ_REQUIRE(std::floor(t.PointsEarned * 2) == t.PointsEarned * 2, "points in halves");
    const CheckResult& r = run.result;
    FUZZ_REQUIRE(r.lines.size() == expectedLines, "the stated number of lines");
    FUZZ_REQUIRE(r.verdictLine >= 0 && r.verdictLine < r.lines.size(), "the verdict is one of the lines");
    for (const CheckRule& rule : r.rules) {
        FUZZ_REQUIRE(rule.underLine >= 0 && rule.underLine <= rule.drawnAfter, "a rule under a line written by then");
        FUZZ_REQUIRE(rule.drawnAfter < r.lines.size(), "a rule drawn after one of the lines");
        FUZZ_REQUIRE(rule.characters > 0, "a rule has a length");
    }
}

}  // namespace kvizomat::fuzz
