// SPDX-License-Identifier: GPL-3.0-or-later
#include "PupilErrors.h"

#include "ClassSummary.h"

#include <QHash>

#include <algorithm>

namespace kvizomat::reader {

namespace {

// Turns the texts of an exercise into the numbers that MatchingErrors compares.
WrittenAnswer Written(const ExerciseRecord& e)
{
    WrittenAnswer w;
    w.answer = WrittenNumber(e.answer);
    w.remainder = WrittenNumber(e.remainder);
    for (const QString& p : e.partials) {
        const std::optional<std::int64_t> n = WrittenNumber(p);
        // One partial result that is no number discards them all, because skipping just that one
        // would move the later ones up a place. With "12", "x", "30" the list ends up empty, not
        // 12, 30.
        if (!n) {
            w.partials.clear();
            break;
        }
        w.partials.push_back(*n);
    }
    return w;
}

}  // namespace

std::vector<MatchedError> MatchedErrors(const ReportRecord& record)
{
    std::vector<MatchedError> out;
    if (!record.exercises)
        return out;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const ExerciseRecord& e = (*record.exercises)[i];
        if (e.right)
            continue;
        // One wrong answer can fit several errors, so an exercise may appear in the result more
        // than once, each time with the same index.
        for (ProceduralError error : MatchingErrors(OperationOf(i), e.first, e.second, Written(e)))
            out.push_back({i, error});
    }
    return out;
}

QString ExerciseWithAnswer(const ReportRecord& record, std::size_t exercise)
{
    // An empty text is returned both when the exercises were not read and when the index is past
    // the last one.
    if (!record.exercises || exercise >= kExerciseCount)
        return {};
    const ExerciseRecord& e = (*record.exercises)[exercise];
    const Operation op = OperationOf(exercise);
    // The answer is filled in last, so a "%" the pupil may have written in it is not taken for a
    // marker of a later arg call.
    QString text =
        QStringLiteral("%1 %2 %3 = %4").arg(e.first).arg(SignOf(TypesetSigns(), op)).arg(e.second).arg(e.answer);
    if (op == Operation::Division)
        text += QStringLiteral(" ost. ") + e.remainder;
    return text;
}

QString MatchedErrorText(const ReportRecord& record, const MatchedError& matched)
{
    return ExerciseWithAnswer(record, matched.exercise) + QStringLiteral(": se ujema z napako »")
           + ProceduralErrorName(matched.error).toString() + u'«';
}

QString MatchedErrorNames(const ReportRecord& record)
{
    QStringList names;
    for (const MatchedError& m : MatchedErrors(record)) {
        const QString name = ProceduralErrorName(m.error).toString();
        // Two exercises that match the same error give its name once, at the place where it first
        // came up.
        if (!names.contains(name))
            names << name;
    }
    return names.join(QStringLiteral("; "));
}

std::vector<ErrorTally> TallyErrors(const std::vector<const ReportRecord*>& records)
{
    std::vector<ErrorTally> tallies;
    // One hash per error, indexed by the enum's value. Keying by PupilKey counts a pupil once per
    // error, however many exercises or reports match it, and the name kept is that of the first
    // such record.
    std::vector<QHash<QString, QString>> pupils(kProceduralErrorCount);  // key to shown name
    for (const ReportRecord* r : records)
        for (const MatchedError& m : MatchedErrors(*r)) {
            QHash<QString, QString>& names = pupils[static_cast<std::size_t>(m.error)];
            if (const QString key = PupilKey(*r); !names.contains(key))
                names.insert(key, r->RowName());
        }
    for (std::size_t i = 0; i < kProceduralErrorCount; ++i) {
        if (pupils[i].isEmpty())
            continue;
        QStringList names = pupils[i].values();
        // A QHash hands out its values in no fixed order, so the names have to be sorted before
        // they are shown.
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return CompareNames(a, b) < 0; });
        tallies.push_back({static_cast<ProceduralError>(i), names});
    }
    // The tallies were added in the enum's order, and the stable sort keeps that order among equal
    // counts: with 2, 5 and 2 pupils, the second error moves to the front and the other two stay
    // as they were.
    std::stable_sort(tallies.begin(), tallies.end(),
                     [](const ErrorTally& a, const ErrorTally& b) { return a.pupils.size() > b.pupils.size(); });
    return tallies;
}

QString PupilsCounted(int n)
{
    // The last two digits choose the form, so 101 takes the form of 1 and 102 that of 2, while 0,
    // 11 and 12 fall through to "učencev".
    const int last = n % 100;
    const char16_t* word = last == 1                ? u"učenec"
                           : last == 2              ? u"učenca"
                           : last == 3 || last == 4 ? u"učenci"
                                                    : u"učencev";
    return QString::number(n) + u' ' + QString::fromUtf16(word);
}

QString TallyText(const ErrorTally& tally)
{
    return PupilsCounted(static_cast<int>(tally.pupils.size())) + QStringLiteral(": ")
           + ProceduralErrorName(tally.error).toString() + QStringLiteral(" (")
           + tally.pupils.join(QStringLiteral(", ")) + u')';
}

}  // namespace kvizomat::reader
