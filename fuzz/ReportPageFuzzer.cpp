// SPDX-License-Identifier: GPL-3.0-or-later
// The step that turns a page's words into a record, on any words at any
// places: one word a line, "left top right bottom text" in millimetres. The
// seeds are the words of real reports, so mutations stay close to a report.
// It never crashes, reads the same page the same way twice, and whatever it
// accepts is a record a report could hold: eight exercises whose points, where
// they were read, add up to the summary, and a real date and time.
#include "FuzzSupport.h"
#include "reader/page/ReportPageParser.h"

#include <QByteArray>
#include <QList>

using namespace kvizomat::reader;

namespace {

std::vector<PageWord> Words(const QByteArray& input)
{
    std::vector<PageWord> words;
    for (const QByteArray& line : input.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 5)
            continue;
        PageWord w;
        w.left = parts[0].toDouble();
        w.top = parts[1].toDouble();
        w.right = parts[2].toDouble();
        w.bottom = parts[3].toDouble();
        const qsizetype textStart = parts[0].size() + parts[1].size() + parts[2].size() + parts[3].size() + 4;
        w.text = QString::fromUtf8(line.mid(textStart));
        words.push_back(std::move(w));
    }
    return words;
}

bool IsCommaFixed(const QString& text, qsizetype decimals)
{
    const qsizetype comma = text.indexOf(u',');
    return comma > 0 && text.size() - comma - 1 == decimals && !text.contains(u'.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    const std::vector<PageWord> words = Words(input);
    const PageReading reading = ParseReportPage(words);
    const PageReading again = ParseReportPage(words);
    FUZZ_REQUIRE(reading.record.has_value() == again.record.has_value(), "the same page reads the same");

    if (!reading.record) {
        FUZZ_REQUIRE(reading.reason == NotAReportReason() || reading.reason == InconsistentReason(),
                     "a refused page says why");
        return 0;
    }
    const ReportRecord& r = *reading.record;
    FUZZ_REQUIRE(again.record->name == r.name && again.record->date == r.date, "the same texts twice");
    FUZZ_REQUIRE(r.grade >= 1 && r.grade <= 5, "a grade from 1 to 5");
    FUZZ_REQUIRE(!r.gradeWord.isEmpty(), "the grade has its word");
    FUZZ_REQUIRE(r.correct >= 0 && r.wrong >= 0 && r.correct + r.wrong == 8, "eight exercises counted");
    if (r.operations) {
        double earned = 0;
        double possible = 0;
        for (const OperationPoints& op : *r.operations)
            for (const ExercisePoints& e : {op.upper, op.lower}) {
                FUZZ_REQUIRE(e.earned >= 0 && e.earned <= e.possible, "an exercise's points within its own");
                earned += e.earned;
                possible += e.possible;
            }
        FUZZ_REQUIRE(earned == r.pointsEarned && possible == r.pointsPossible, "the exercises add up to the summary");
    }
    FUZZ_REQUIRE(r.when.isValid(), "a real date and time of day");
    FUZZ_REQUIRE(r.pointsEarned >= 0 && r.pointsEarned <= r.pointsPossible, "earned within possible");
    FUZZ_REQUIRE(r.percent >= 0 && r.percent <= 100, "a percentage");
    FUZZ_REQUIRE(IsCommaFixed(r.pointsEarnedText, 1) && IsCommaFixed(r.pointsPossibleText, 1)
                     && IsCommaFixed(r.percentText, 2),
                 "figures with a decimal comma");
    FUZZ_REQUIRE(!r.solvingTime.isEmpty() && !r.date.isEmpty() && !r.timeOfDay.isEmpty(),
                 "the time line's parts are all there");
    FUZZ_REQUIRE(r.file.isEmpty(), "the page step names no file");
    return 0;
}
