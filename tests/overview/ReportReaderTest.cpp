// SPDX-License-Identifier: GPL-3.0-or-later
// Reading reports back: real reports written by the pupil program's report
// writer under different regional settings come back field by field; files
// that are not reports are each skipped with their reason; folders are
// searched as the teacher expects.
#include "reader/class/ClassSummary.h"
#include "OverviewTestSupport.h"
#include "reader/page/ReportPageParser.h"
#include "reader/worker/ReportReader.h"
#include "support/FixedExercises.h"

#include "scoring/NumberText.h"

#include <QDateTime>
#include <QDirIterator>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace kvizomat::reader {
namespace {

using test::Answers;
using test::MadeReport;
using test::ReportOrder;

QString Comma(QString text)
{
    return text.replace(u'.', u',');
}

struct ReportCase {
    const char* label;
    const char* locale;
    const char* name;
    std::uint32_t seed;
    Answers answers;
    const char* solvingTime;
    QTime timeOfDay;
    const char* className;  // as the Razred column shows it
};

// Comma and point separators; 24-hour clocks with and without a leading
// zero and 12-hour clocks in the morning and afternoon; names with č, š, ž,
// double blanks, and a name that reads like the summary line.
const ReportCase kReports[] = {
    {"slovenian_all_right", "sl_SI", "Žan Čebašek 5.a", 1, Answers::AllRight, "0:12:34", QTime(15, 4, 5), "5.a"},
    {"slovenian_mixed", "sl_SI", "Špela Žužek  3.c", 2, Answers::Mixed, "0:07:09", QTime(8, 0, 59), "3.c"},
    {"slovenian_nothing_answered", "sl_SI", "Čarli Šeško", 3, Answers::AllWrong, "0:00:03", QTime(0, 0, 0), ""},
    {"german_comma_leading_zero_hours", "de_DE", "Jörg Novak 4b", 4, Answers::HalfRight, "1:02:03", QTime(9, 5, 7),
     "4.b"},
    {"us_point_12_hour_afternoon", "en_US", "Ana Kos 5.B", 5, Answers::Mixed, "0:15:00", QTime(15, 4, 5), "5.b"},
    {"us_point_12_hour_midnight", "en_US", "Ana Kos 5. b", 6, Answers::AllRight, "0:15:00", QTime(0, 30, 0), "5.b"},
    {"british_point_24_hour", "en_GB", "Mojca Žagar", 7, Answers::Slips, "0:20:00", QTime(23, 59, 59), ""},
    {"name_like_the_summary", "sl_SI", "Pravilnih: 8   Napacnih: 0", 8, Answers::AllWrong, "0:01:00", QTime(12, 0, 0),
     ""},
};

// The report a row of the table describes, made on 14 March 2026.
ReportOrder OrderOf(const ReportCase& c)
{
    ReportOrder order;
    order.name = QString::fromUtf8(c.name);
    order.seed = c.seed;
    order.answers = c.answers;
    order.solvingTime = QString::fromLatin1(c.solvingTime);
    order.now = QDateTime(QDate(2026, 3, 14), c.timeOfDay);
    return order;
}

class RealReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(RealReports, EveryFieldComesBackAsPrinted)
{
    const ReportCase& c = GetParam();
    const ReportOrder order = OrderOf(c);
    const QLocale locale{QString::fromLatin1(c.locale)};
    const MadeReport made = test::MakeReportIn(locale, order);

    QString earned, possible, percent, grade;
    {
        test::ScopedDefaultLocale scoped(locale);
        earned = FormatFixedDecimals(made.tally.PointsEarned, 1);
        possible = FormatFixedDecimals(made.tally.PointsPossible, 1);
        percent = FormatFixedDecimals(made.tally.ScorePercent, 2);
    }

    const ReportReading reading = ReadReportBytes(made.pdf);
    ASSERT_TRUE(reading.record) << reading.reason.toStdString();
    const ReportRecord& r = *reading.record;
    EXPECT_EQ(r.name, order.name);
    EXPECT_EQ(r.correct, made.tally.CorrectCount);
    EXPECT_EQ(r.wrong, made.tally.WrongCount);
    EXPECT_EQ(r.pointsEarned, made.tally.PointsEarned);
    EXPECT_EQ(r.pointsPossible, made.tally.PointsPossible);
    EXPECT_EQ(r.pointsEarnedText, Comma(earned));
    EXPECT_EQ(r.pointsPossibleText, Comma(possible));
    EXPECT_EQ(r.percentText, Comma(percent));
    EXPECT_NEAR(r.percent, made.tally.ScorePercent, 0.01);
    const int expectedGrade = made.tally.ScorePercent >= 90   ? 5
                              : made.tally.ScorePercent >= 78 ? 4
                              : made.tally.ScorePercent >= 64 ? 3
                              : made.tally.ScorePercent >= 45 ? 2
                                                              : 1;
    EXPECT_EQ(r.grade, expectedGrade);
    EXPECT_EQ(r.solvingTime, order.solvingTime);
    EXPECT_EQ(r.date, made.date);
    EXPECT_EQ(r.timeOfDay, made.timeOfDay);
    EXPECT_EQ(r.DateAndTime(), made.date + QStringLiteral(" ob ") + made.timeOfDay);
    EXPECT_TRUE(r.file.isEmpty());
    EXPECT_EQ(r.className, QString::fromUtf8(c.className));
    // The printed date and time read back as the instant the report was made.
    EXPECT_EQ(r.when, order.now) << made.date.toStdString() << " " << made.timeOfDay.toStdString();
    EXPECT_EQ(r.IsoDateTime(), order.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

    // Every exercise's points, adding up to the summary; a sheet answered
    // right earns each exercise whole, an empty one earns little.
    ASSERT_TRUE(r.operations) << "the exercises' points were not read";
    double earnedSum = 0, possibleSum = 0;
    for (const OperationPoints& op : *r.operations) {
        for (const ExercisePoints& e : {op.upper, op.lower}) {
            EXPECT_GT(e.possible, 0);
            earnedSum += e.earned;
            possibleSum += e.possible;
            if (c.answers == Answers::AllRight) {
                EXPECT_EQ(e.earned, e.possible);
            }
        }
    }
    EXPECT_EQ(earnedSum, made.tally.PointsEarned);
    EXPECT_EQ(possibleSum, made.tally.PointsPossible);
}

// The slips of a sheet land on their own operation and exercise: the lower
// addition and the lower division's remainder are off by one, the rest is right.
TEST(RealReports, PointsPerExerciseFindTheSlips)
{
    for (const char* locale : {"sl_SI", "en_US"}) {
        SCOPED_TRACE(locale);
        const ReportReading reading = ReadReportBytes(
            test::MakeReportIn(QLocale(QString::fromLatin1(locale)), {.answers = Answers::Mixed}).pdf);
        ASSERT_TRUE(reading.record && reading.record->operations);
        const auto& ops = *reading.record->operations;
        auto full = [](const ExercisePoints& e) { return e.earned == e.possible; };
        const auto add = static_cast<std::size_t>(Operation::Addition);
        const auto div = static_cast<std::size_t>(Operation::Division);
        EXPECT_TRUE(full(ops[add].upper));
        EXPECT_FALSE(full(ops[add].lower));
        EXPECT_TRUE(full(ops[div].upper));
        EXPECT_FALSE(full(ops[div].lower));
        for (Operation op : {Operation::Subtraction, Operation::Multiplication}) {
            EXPECT_TRUE(full(ops[static_cast<std::size_t>(op)].upper));
            EXPECT_TRUE(full(ops[static_cast<std::size_t>(op)].lower));
        }
        EXPECT_EQ(reading.record->OperationPercent(Operation::Subtraction), 100.0);
        EXPECT_LT(*reading.record->OperationPercent(Operation::Division), 100.0);
    }
}

// Each exercise as its report prints it: the operands, the figures worked
// out (a division's steps as printed, "04" included), the answer and
// remainder echoed and the partial products after "Postopek:". The fixed
// sheet with slips in five exercises, under both separators, read here and
// through the worker.
TEST(RealReports, EachExerciseComesBackAsPrinted)
{
    struct Expected {
        std::int64_t first, second;
        QStringList worked;
        const char* answer;
        const char* remainder;
        QStringList partials;
        bool right;
    };
    const QStringList mul0 = {QStringLiteral("690"), QStringLiteral("0"), QStringLiteral("2415")};
    const QStringList mul1 = {QStringLiteral("74070"), QStringLiteral("86415"), QStringLiteral("98760"),
                              QStringLiteral("111105")};
    const Expected expected[kExerciseCount] = {
        {4567, 389, {QStringLiteral("4956")}, "4956", "", {}, true},
        {123456, 65432, {QStringLiteral("188888")}, "188889", "", {}, false},
        {5003, 478, {QStringLiteral("4525")}, "4535", "", {}, false},
        {700000, 12000, {QStringLiteral("688000")}, "688000", "", {}, true},
        {345, 207, mul0 + QStringList{QStringLiteral("71415")}, "71416", "", mul0, false},
        {12345, 6789, mul1 + QStringList{QStringLiteral("83810205")}, "83810205", "", mul1, true},
        {956, 23, {QStringLiteral("41"), QStringLiteral("36"), QStringLiteral("13")}, "42", "13", {}, false},
        {12345,
         123,
         {QStringLiteral("100"), QStringLiteral("04"), QStringLiteral("45"), QStringLiteral("45")},
         "100",
         "46",
         {},
         false},
    };
    for (const char* locale : {"sl_SI", "en_US"}) {
        SCOPED_TRACE(locale);
        const MadeReport made = test::MakeReportIn(QLocale(QString::fromLatin1(locale)),
                                                   {.answers = Answers::Slips, .exercises = test::FixedExercises()});
        QTemporaryDir dir;
        test::WriteFile(dir.filePath(QStringLiteral("Ana.pdf")), made.pdf);
        const ClassReading worker = ReadReports(FindReports({dir.path()}).files);
        ASSERT_EQ(worker.records.size(), 1u);
        for (const ReportRecord& r : {*ReadReportBytes(made.pdf).record, worker.records[0]}) {
            ASSERT_TRUE(r.exercises) << "the exercises were not read";
            for (std::size_t k = 0; k < kExerciseCount; ++k) {
                SCOPED_TRACE(k);
                const ExerciseRecord& e = (*r.exercises)[k];
                const Expected& x = expected[k];
                EXPECT_EQ(e.first, x.first);
                EXPECT_EQ(e.second, x.second);
                EXPECT_EQ(e.worked, x.worked);
                EXPECT_EQ(e.answer, QString::fromLatin1(x.answer));
                EXPECT_EQ(e.remainder, QString::fromLatin1(x.remainder));
                EXPECT_EQ(e.partials, x.partials);
                EXPECT_EQ(e.right, x.right);
                const OperationPoints& op = (*r.operations)[k / 2];
                const ExercisePoints& points = k % 2 == 0 ? op.upper : op.lower;
                EXPECT_EQ(e.points.earned, points.earned);
                EXPECT_EQ(e.points.possible, points.possible);
            }
        }
    }
}

// What the pupil typed comes back as the report echoes it: a blank box as
// "/", text that is no number as typed, a partial product in groups of three
// word by word, an answer too long for its column shortened with "…".
TEST(RealReports, EchoedAnswersAsTyped)
{
    const struct {
        const char* label;
        QString typed;
        QString answer;  // of every exercise; empty: starts with `shortened`
        QString shortened;
        QStringList partials;
    } cases[] = {
        {"blank", QString(), QStringLiteral("/"), {}, {}},
        {"words",
         QStringLiteral("ne vem"),
         QStringLiteral("ne vem"),
         {},
         {QStringLiteral("ne"), QStringLiteral("vem")}},
        {"groups of three",
         QStringLiteral("1 380"),
         QStringLiteral("1380"),
         {},
         {QStringLiteral("1"), QStringLiteral("380")}},
        {"shortened", QString(300, u'7'), {}, QStringLiteral("7"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const MadeReport made = test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {.everyBox = c.typed});
        const ReportReading reading = ReadReportBytes(made.pdf);
        ASSERT_TRUE(reading.record && reading.record->exercises) << reading.reason.toStdString();
        for (std::size_t k = 0; k < kExerciseCount; ++k) {
            SCOPED_TRACE(k);
            const ExerciseRecord& e = (*reading.record->exercises)[k];
            if (c.answer.isEmpty()) {
                EXPECT_TRUE(e.answer.startsWith(c.shortened) && e.answer.endsWith(u'\u2026')) << e.answer.toStdString();
                EXPECT_LT(e.answer.size(), c.typed.size());
            } else {
                EXPECT_EQ(e.answer, c.answer);
            }
            if (OperationOf(k) == Operation::Multiplication && !c.answer.isEmpty()) {
                EXPECT_EQ(e.partials, c.partials);
            }
        }
    }
}

// A report whose page was changed by hand, each change keeping the summary
// as it was: every exercise is worked out again from its printed operands
// and graded again by the pupil's program's own checks, and the first that
// does not agree is named.
TEST(RealReports, ExercisesChangedByHandAreNamed)
{
    const QLocale sl(QStringLiteral("sl_SI"));
    const QByteArray right = test::MakeReportIn(sl, {.exercises = test::FixedExercises()}).pdf;
    const QByteArray mixed =
        test::MakeReportIn(sl, {.answers = Answers::Mixed, .exercises = test::FixedExercises()}).pdf;
    const struct {
        const char* what;
        const QByteArray& pdf;
        std::vector<std::pair<QByteArray, QByteArray>> changes;
        const char* reason;  // empty: still reads
    } cases[] = {
        {"unchanged", right, {}, ""},
        {"a wrong sum with an answer to match",
         right,
         {{"(= 4956)", "(= 4957)"}, {"(Odgovor 4956 je", "(Odgovor 4957 je"}},
         ": prvo seštevanje (4567 + 389) ni izračunano prav"},
        {"a wrong difference",
         right,
         {{"(= 688000)", "(= 688001)"}, {"(Odgovor 688000 je", "(Odgovor 688001 je"}},
         ": drugo odštevanje (700000 - 12000) ni izračunano prav"},
        {"a wrong partial product",
         right,
         {{"(       0)", "(       1)"}},
         ": prvo množenje (345 x 207) ni izračunano prav"},
        {"a wrong step of a division", right, {{"( 36)", "( 37)"}}, ": prvo deljenje (956 : 23) ni izračunano prav"},
        {"another operand", right, {{"(  4567)", "(  4568)"}}, ": prvo seštevanje (4568 + 389) ni izračunano prav"},
        {"a wrong answer's points kept for another answer",
         mixed,
         {{"(Odgovor 188889 je", "(Odgovor 100000 je"}},
         ": drugo seštevanje (123456 + 65432) ni ocenjeno prav"},
        {"a partial product the points do not match",
         right,
         {{"(Postopek: 690 0 2415  )", "(Postopek: 690 0 2416  )"}},
         ": prvo množenje (345 x 207) ni ocenjeno prav"},
        {"a remainder that is not the one graded right",
         right,
         {{"(Odgovor 41 z ostankom 13 je", "(Odgovor 41 z ostankom 14 je"}},
         ": prvo deljenje (956 : 23) ni ocenjeno prav"},
        // The partial products in any order and in groups of three earn as much.
        {"partial products in another order", right, {{"(Postopek: 690 0 2415  )", "(Postopek: 2415 690 0  )"}}, ""},
        {"a partial product in groups of three", right, {{"(Postopek: 690 0 2415  )", "(Postopek: 690 0 2 415 )"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray pdf = c.pdf;
        for (const auto& [from, to] : c.changes) {
            ASSERT_EQ(pdf.count(from), 1) << from.toStdString();
            pdf.replace(from, to);
        }
        const ReportReading reading = ReadReportBytes(pdf);
        if (*c.reason == '\0') {
            EXPECT_TRUE(reading.record) << reading.reason.toStdString();
        } else {
            EXPECT_FALSE(reading.record);
            EXPECT_EQ(reading.reason, InconsistentReason() + QString::fromUtf8(c.reason));
        }
    }
}

// A report is written when its sheet is graded: one dated more than a day
// after its file was last written is refused; a clock a few hours off is not.
TEST(ReadReports, ADateOfSolvingLaterThanTheFileIsRefused)
{
    const QByteArray pdf = test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {}).pdf;  // 14 March 2026, 15:04:05
    const struct {
        const char* what;
        QDateTime written;
        bool reads;
    } cases[] = {
        {"written when solved", QDateTime(QDate(2026, 3, 14), QTime(15, 4, 6)), true},
        {"a clock half a day off", QDateTime(QDate(2026, 3, 14), QTime(3, 0, 0)), true},
        {"written two days before", QDateTime(QDate(2026, 3, 12), QTime(15, 0, 0)), false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".pdf"));
        test::WriteFile(path, pdf);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(c.written, QFileDevice::FileModificationTime));
    }
    const ClassReading reading = ReadReports(FindReports({dir.path()}).files);
    std::vector<std::string> read;
    for (const ReportRecord& r : reading.records)
        read.push_back(QFileInfo(r.file).completeBaseName().toStdString());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"a clock half a day off", "written when solved"}));
    ASSERT_EQ(reading.skipped.size(), 1u);
    EXPECT_TRUE(reading.skipped[0].file.endsWith(QStringLiteral("written two days before.pdf")));
    EXPECT_EQ(reading.skipped[0].reason, LaterThanFileReason());
}

// Long text in every box: the page shortens what the pupil typed, never a
// verdict's points, so every exercise is still read.
TEST(RealReports, LongAnswersKeepEachExercisesPoints)
{
    for (const QString& typed : {QStringLiteral("12345678"), QString(100000, u'7'),
                                 QStringLiteral("Ne vem. Tega nismo se delali pri pouku: bom vprasala doma.")}) {
        SCOPED_TRACE(typed.left(20).toStdString());
        const MadeReport made = test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {.everyBox = typed});
        const ReportReading reading = ReadReportBytes(made.pdf);
        ASSERT_TRUE(reading.record) << reading.reason.toStdString();
        ASSERT_TRUE(reading.record->operations) << "the exercises' points were not read";
        double possible = 0;
        for (const OperationPoints& op : *reading.record->operations)
            possible += op.upper.possible + op.lower.possible;
        EXPECT_EQ(possible, made.tally.PointsPossible);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RealReports, ::testing::ValuesIn(kReports),
                         [](const auto& param) { return std::string(param.param.label); });

// The table above must really span the separators and clocks it claims to.
TEST(RealReports, TableCoversBothSeparatorsAndClocks)
{
    EXPECT_EQ(test::MakeReportIn(QLocale(QStringLiteral("en_US")), {}).timeOfDay, QStringLiteral("3:04:05 PM"));
    EXPECT_EQ(test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {}).timeOfDay, QStringLiteral("15:04:05"));
    test::ScopedDefaultLocale point(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(CurrentDecimalSeparator(), u'.');
    test::ScopedDefaultLocale comma(QLocale(QStringLiteral("sl_SI")));
    EXPECT_EQ(CurrentDecimalSeparator(), u',');
}

// Grade words and numbers for each band, read from real reports.
TEST(RealReports, GradeWordAndNumber)
{
    const QLocale sl(QStringLiteral("sl_SI"));
    const ReportReading right = ReadReportBytes(test::MakeReportIn(sl, {.answers = Answers::AllRight}).pdf);
    ASSERT_TRUE(right.record);
    EXPECT_EQ(right.record->grade, 5);
    EXPECT_EQ(right.record->gradeWord, QStringLiteral("Odlicno"));
    const ReportReading none = ReadReportBytes(test::MakeReportIn(sl, {.answers = Answers::AllWrong}).pdf);
    ASSERT_TRUE(none.record);
    EXPECT_EQ(none.record->grade, 1);
    EXPECT_EQ(none.record->gradeWord, QStringLiteral("Nezadostno"));
}

QByteArray SlovenianReport()
{
    return test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {}).pdf;
}

struct BadBytes {
    const char* label;
    QByteArray (*make)();
    const char* reason;
    bool byQpdf = false;  // made with test::Encrypted
};

const BadBytes kBadBytes[] = {
    {"empty", [] { return QByteArray(); }, "prazna datoteka"},
    {"text_file", [] { return QByteArray("Ana Novak 5.a: 4\n"); }, "datoteka je poškodovana ali ni PDF"},
    {"truncated_report", [] { return SlovenianReport().left(SlovenianReport().size() / 3); },
     "datoteka je poškodovana ali ni PDF"},
    {"garbled_header_only", [] { return QByteArray("%PDF-1.4\n%%EOF\n"); }, "datoteka je poškodovana ali ni PDF"},
    // Only poppler decides what is encrypted, not a word in a damaged file.
    {"damaged_naming_encrypt", [] { return QByteArray("%PDF-1.4\n<< /Encrypt 5 0 R >>\n%%EOF\n"); },
     "datoteka je poškodovana ali ni PDF"},
    {"other_pdf", [] { return test::OtherPdf({QStringLiteral("Racun za elektriko")}); }, "ni poročilo Kvizomata"},
    {"report_title_on_another_pdf",
     [] { return test::OtherPdf({QStringLiteral("Osnovne racunske operacije z naravnimi stevili")}); },
     "ni poročilo Kvizomata"},
    {"two_pages",
     [] {
         return test::OtherPdf({QStringLiteral("1"), QStringLiteral("2")});
     },
     "PDF nima natanko ene strani"},
    // What kvizomat-pregled saved itself says so in its document information,
    // whatever its pages; another program's creator is no such sign.
    {"overview_export", [] { return test::OtherPdf({QStringLiteral("Pregled razreda")}, "kvizomat-pregled"); },
     "pregled razreda, ki ga je shranil kvizomat-pregled"},
    {"overview_export_of_two_pages",
     [] {
         return test::OtherPdf({QStringLiteral("1"), QStringLiteral("2")}, "kvizomat-pregled");
     },
     "pregled razreda, ki ga je shranil kvizomat-pregled"},
    {"other_creator", [] { return test::OtherPdf({QStringLiteral("Racun")}, "kvizomat"); }, "ni poročilo Kvizomata"},
    {"encrypted_with_password", [] { return test::Encrypted(SlovenianReport(), QStringLiteral("geslo")); },
     "PDF je šifriran", true},
    {"encrypted_without_user_password", [] { return test::Encrypted(SlovenianReport(), QString()); }, "PDF je šifriran",
     true},
    {"over_one_mebibyte", [] { return SlovenianReport() + QByteArray(1024 * 1024, ' '); },
     "datoteka je večja od 1 MiB"},
};

class BadFiles : public ::testing::TestWithParam<BadBytes> {};

TEST_P(BadFiles, SkippedWithTheirReason)
{
    const BadBytes& c = GetParam();
    if (c.byQpdf && !test::kQpdfRuns)
        GTEST_SKIP() << test::kNoQpdf;
    const ReportReading reading = ReadReportBytes(c.make());
    EXPECT_FALSE(reading.record);
    EXPECT_EQ(reading.reason, QString::fromUtf8(c.reason));
}

INSTANTIATE_TEST_SUITE_P(Bytes, BadFiles, ::testing::ValuesIn(kBadBytes),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(ReadReportFile, RefusesLargeFilesBySizeAndSaysWhenOneVanished)
{
    QTemporaryDir dir;
    // Sparse: the size alone decides, no byte of it needs reading.
    const QString big = dir.filePath(QStringLiteral("velika.pdf"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxReportBytes + 1));
    }
    EXPECT_EQ(ReadReportFile(big, big).reason, QStringLiteral("datoteka je večja od 1 MiB"));
    // A file listed a moment ago and gone by the time it is read.
    const QString gone = dir.filePath(QStringLiteral("ni.pdf"));
    EXPECT_EQ(ReadReportFile(gone, gone).reason, QStringLiteral("datoteka je med branjem izginila"));

    const QString good = dir.filePath(QStringLiteral("dobra.pdf"));
    test::WriteFile(good, SlovenianReport());
    const ReportReading reading = ReadReportFile(good, QStringLiteral("razred/dobra.pdf"));
    ASSERT_TRUE(reading.record);
    EXPECT_EQ(reading.record->file, QStringLiteral("razred/dobra.pdf"));
}

QStringList Shown(const FolderSearch& search)
{
    QStringList out;
    for (const ReportSource& s : search.files)
        out << s.shownPath;
    return out;
}

TEST(FindReports, EveryPdfBelowTheFoldersNamedAsGiven)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"razred/a.pdf", "razred/B.PDF", "razred/5a/c.pdf", "razred/5a/globlje/d.Pdf",
                             "razred/opombe.txt", "razred/pdf", "drugi/e.pdf"})
        test::WriteFile(root + u'/' + QLatin1String(name), "x");
    QDir().mkpath(root + QStringLiteral("/razred/mapa.pdf"));  // a folder, not a file

    QDir::setCurrent(root);
    const FolderSearch plain = FindReports({QStringLiteral("razred")});
    EXPECT_TRUE(plain.unreadableFolders.isEmpty());
    EXPECT_EQ(Shown(plain),
              (QStringList{"razred/5a/c.pdf", "razred/5a/globlje/d.Pdf", "razred/B.PDF", "razred/a.pdf"}));
    EXPECT_EQ(plain.files[0].path, QStringLiteral("razred/5a/c.pdf"));

    // A trailing slash is not doubled; a folder named twice, or inside
    // another named folder, is read once; a missing folder and a file are
    // no folders.
    const FolderSearch several = FindReports({root + QStringLiteral("/drugi/"), QStringLiteral("razred"),
                                              QStringLiteral("razred/5a"), QStringLiteral("ni-mape"),
                                              QStringLiteral("razred/a.pdf")});
    EXPECT_EQ(Shown(several), (QStringList{root + QStringLiteral("/drugi/e.pdf"), "razred/5a/c.pdf",
                                           "razred/5a/globlje/d.Pdf", "razred/B.PDF", "razred/a.pdf"}));
    EXPECT_EQ(several.unreadableFolders, (QStringList{"ni-mape", "razred/a.pdf"}));
}

// Which files the walk takes is one rule on every platform: a report saved
// without ".pdf" counts by its first bytes, on Windows as on Linux, and the
// pupil's program's leftovers never do, whatever they hold. The table is run
// through the rule and through this platform's walk.
TEST(FindReports, OneRuleForWhichFilesCount)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool counts;
    } cases[] = {
        {"Ana Novak 5a.pdf", "%PDF-1.3 ...", true},
        {"Bor.PDF", "kar koli", true},  // the name says so: read, and refused if need be
        {"Cene Kos 5a", "%PDF-1.3 ...", true},
        {"Dan.pdf.txt", "%PDF-1.3 ...", true},
        {".Eva", "%PDF-1.3 ...", true},
        {"opombe.txt", "Ana je odsotna.", false},
        {"pdf", "x", false},
        {"Fran", "%PDF", false},  // four bytes are not yet a PDF's start
        {"prazna", "", false},
        {".kvizomat-a1B2c3.tmp", "%PDF-1.3 ...", false},
        {"kvizomat-a1B2c3.tmp", "%PDF-1.3 ...", false},  // as earlier versions named it
        {".kvizomat-a1B2.tmp", "%PDF-1.3 ...", true},    // not the program's form
    };
    QTemporaryDir dir;
    const QString root = dir.path();
    QStringList counted;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountsAsReport(WhatNameSays(name), [&c] { return c.bytes.startsWith("%PDF-"); }), c.counts);
        test::WriteFile(root + QStringLiteral("/razred/") + name, c.bytes);
        if (c.counts)
            counted << QStringLiteral("razred/") + name;
    }
    std::sort(counted.begin(), counted.end());

    QDir::setCurrent(root);
    EXPECT_EQ(Shown(FindReports({QStringLiteral("razred")})), counted);
}

// Everything a folder may hold, in one folder: the reports are read, each of
// the rest is skipped with its reason, and the folder is left as it was.
TEST(ReadReports, MixedFolderIsSummarisedAndLeftUntouched)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QLocale sl(QStringLiteral("sl_SI"));
    test::WriteFile(root + QStringLiteral("/Žan.pdf"), test::MakeReportIn(sl, {.name = "Žan Kos"}).pdf);
    test::WriteFile(root + QStringLiteral("/pod/Ana.pdf"), test::MakeReportIn(sl, {.name = "Ana Kos"}).pdf);
    test::WriteFile(root + QStringLiteral("/racun.pdf"), test::OtherPdf({QStringLiteral("Racun")}));
    test::WriteFile(root + QStringLiteral("/prazna.pdf"), QByteArray());

    auto listing = [&] {
        QStringList out;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.nextFileInfo());
            out << f.filePath() + QString::number(f.size()) + f.lastModified().toString(Qt::ISODateWithMs);
        }
        out.sort();
        return out;
    };
    const QStringList before = listing();

    QList<int> progress;
    const ClassReading reading = ReadReports(FindReports({root}).files, [&](int done) {
        progress << done;
        return true;
    });
    ASSERT_EQ(reading.records.size(), 2u);
    EXPECT_EQ(reading.records[0].name, QStringLiteral("Ana Kos"));
    EXPECT_EQ(reading.records[0].file, root + QStringLiteral("/pod/Ana.pdf"));
    EXPECT_EQ(reading.records[1].name, QStringLiteral("Žan Kos"));
    ASSERT_EQ(reading.skipped.size(), 2u);
    EXPECT_EQ(reading.skipped[0].file, root + QStringLiteral("/prazna.pdf"));
    EXPECT_EQ(reading.skipped[0].reason, QStringLiteral("prazna datoteka"));
    EXPECT_EQ(reading.skipped[1].reason, QStringLiteral("ni poročilo Kvizomata"));
    EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(reading.cancelled);
    EXPECT_EQ(listing(), before);
}

// An encrypted report, read by the worker beside a plain one: the worker
// refuses it and goes on with the next file.
TEST(ReadReports, EncryptedReportIsSkippedByTheWorker)
{
    if (!test::kQpdfRuns)
        GTEST_SKIP() << test::kNoQpdf;
    QTemporaryDir dir;
    const QString root = dir.path();
    test::WriteFile(root + QStringLiteral("/a-sifra.pdf"), test::Encrypted(SlovenianReport(), "x"));
    test::WriteFile(root + QStringLiteral("/b-prava.pdf"), SlovenianReport());
    const ClassReading reading = ReadReports(FindReports({root}).files);
    ASSERT_EQ(reading.skipped.size(), 1u);
    EXPECT_EQ(reading.skipped[0].file, root + QStringLiteral("/a-sifra.pdf"));
    EXPECT_EQ(reading.skipped[0].reason, QStringLiteral("PDF je šifriran"));
    EXPECT_EQ(reading.records.size(), 1u);
}

// The worker hands each page's words over its socket: every report of the
// table, read through it, gives the same CSV as read in this process.
TEST(ReadReports, WorkerGivesWhatThisProcessReads)
{
    QTemporaryDir dir;
    std::vector<ReportRecord> here;
    for (const ReportCase& c : kReports) {
        const ReportOrder order = OrderOf(c);
        const QString path = dir.filePath(QString::fromLatin1(c.label) + QStringLiteral(".pdf"));
        test::WriteFile(path, test::MakeReportIn(QLocale(QString::fromLatin1(c.locale)), order).pdf);
        ReportReading reading = ReadReportFile(path, path);
        ASSERT_TRUE(reading.record) << c.label << ": " << reading.reason.toStdString();
        here.push_back(std::move(*reading.record));
    }
    ClassReading reading = ReadReports(FindReports({dir.path()}).files);
    EXPECT_TRUE(reading.skipped.empty());
    std::sort(here.begin(), here.end(), [](const ReportRecord& a, const ReportRecord& b) { return a.file < b.file; });
    std::sort(reading.records.begin(), reading.records.end(),
              [](const ReportRecord& a, const ReportRecord& b) { return a.file < b.file; });
    EXPECT_EQ(CsvBytes(reading.records), CsvBytes(here));
}

TEST(ReadReports, StopsWhenProgressSaysSo)
{
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i)
        test::WriteFile(dir.filePath(QStringLiteral("%1.pdf").arg(i)), "x");
    const ClassReading reading = ReadReports(FindReports({dir.path()}).files, [](int done) { return done < 2; });
    EXPECT_TRUE(reading.cancelled);
    EXPECT_EQ(reading.skipped.size(), 2u);
}

TEST(ReadReports, TenThousandFiles)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("prava.pdf")), SlovenianReport());
    for (int i = 0; i < 10000; ++i) {
        QFile f(dir.filePath(QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "pdf" : "txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the files that start like a PDF are read, whatever their name.
        f.write(i % 2 ? "%PDF-1.4\n" : "besedilo\n");
    }
    const FolderSearch search = FindReports({dir.path()});
    EXPECT_EQ(search.files.size(), 5001u);
    const ClassReading reading = ReadReports(search.files);
    EXPECT_EQ(reading.records.size(), 1u);
    EXPECT_EQ(reading.skipped.size(), 5000u);
}

// The page step on its own: words placed by hand where the writer puts them.
std::vector<PageWord> Line(double bottom, std::initializer_list<const char*> words, double left = 20)
{
    std::vector<PageWord> out;
    for (const char* w : words) {
        const QString text = QString::fromUtf8(w);
        const double width = 2.5 * static_cast<double>(text.size());
        out.push_back({text, left, bottom - 4, left + width, bottom});
        left += width + 1.2;  // one blank of a 4 mm high word
    }
    return out;
}

std::vector<PageWord> Page(std::initializer_list<std::vector<PageWord>> lines)
{
    std::vector<PageWord> out;
    for (const auto& l : lines)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

// The lines of a whole report worth 20 points, all right.
std::vector<PageWord> TitleLine()
{
    return Line(21, {"Osnovne", "racunske", "operacije", "z", "naravnimi", "stevili"});
}

std::vector<PageWord> TimeLine()
{
    return Line(192, {"Cas", "resevanja:", "0:01:02", "Datum:", "1.", "02.", "26", "ob", "3:04:05"});
}

std::vector<PageWord> AllRightSummary()
{
    return Line(187, {"Pravilnih:", "8", "Napacnih:", "0", "Tock:", "20,0", "od", "20,0", "(100,00", "%)",
                      "Ocena:", "Odlicno(5)"});
}

std::vector<PageWord> ScaleOf20()
{
    return Line(197, {"Kriterij",     "ocenjevanja:", "Zadostno(2)", "od",   "9,0", "t",   "(45",
                      "%);",          "Dobro(3)",     "od",          "12,8", "t",   "(64", "%);",
                      "Pravdobro(4)", "od",           "15,6",        "t",    "(78", "%);", "Odlicno(5)",
                      "od",           "18,0",         "t",           "(90",  "%)."});
}

// A line of an exercise column as the writer sets it in 12-point Courier:
// each word starts a whole number of characters from the column's edge.
std::vector<PageWord> CourierLine(double bottom, const QString& text, double column)
{
    constexpr double kAdvance = 0.6 * 12 * 25.4 / 72;
    std::vector<PageWord> out;
    qsizetype at = 0;
    for (const QString& word : text.split(u' ')) {
        if (!word.isEmpty())
            out.push_back({word, column + kAdvance * static_cast<double>(at), bottom - 3.5,
                           column + kAdvance * static_cast<double>(at + word.size()), bottom});
        at += word.size() + 1;
    }
    return out;
}

// One exercise's verdict as printed: "... je pravilen: 2 t od 2 t". Without
// points there is none; cut, it ends where reports saved before cut it.
struct PrintedVerdict {
    const char* earned;
    const char* possible;
    bool right = false;
    bool cut = false;
};
using SheetVerdicts = std::array<PrintedVerdict, 8>;

// The four sections with their eight verdicts, the upper exercise in the
// left column, the lower in the right; a multiplication's verdict is
// followed by its line of partial products.
std::vector<PageWord> Exercises(const SheetVerdicts& verdicts)
{
    std::vector<PageWord> out;
    const char* const headings[] = {"Sestevanje", "Odstevanje", "Mnozenje", "Deljenje"};
    double y = 40;
    for (std::size_t op = 0; op < 4; ++op) {
        const auto heading = Line(y, {headings[op]});
        out.insert(out.end(), heading.begin(), heading.end());
        y += 10;
        for (std::size_t side = 0; side < 2; ++side) {
            const PrintedVerdict& v = verdicts[2 * op + side];
            const double x = side == 0 ? 20 : 140;
            const QString verdict = v.cut      ? QStringLiteral("Odgovor 12345678 je nap...")
                                    : v.earned ? QStringLiteral("Odgovor 1 je %1 %2 t od %3 t")
                                                     .arg(v.right ? "pravilen:" : "napacen:", v.earned, v.possible)
                                               : QStringLiteral("Odgovor 1");
            std::vector<PageWord> line = CourierLine(y, verdict, x);
            if (op == 2) {
                const auto procedure = CourierLine(y + 5, QStringLiteral("Postopek: /"), x);
                line.insert(line.end(), procedure.begin(), procedure.end());
            }
            out.insert(out.end(), line.begin(), line.end());
        }
        y += 15;
    }
    return out;
}

// 20 points, all right.
const SheetVerdicts kAllRight = {{{"2", "2", true},
                                  {"3", "3", true},
                                  {"2", "2", true},
                                  {"3", "3", true},
                                  {"2,5", "2,5", true},
                                  {"3", "3", true},
                                  {"3", "3", true},
                                  {"1,5", "1,5", true}}};
// 16,5 of 21,5 points, five right.
const SheetVerdicts kFiveRight = {{{"2", "2", true},
                                   {"3", "3", true},
                                   {"2", "2", true},
                                   {"1", "3"},
                                   {"2,5", "2,5", true},
                                   {"3", "3", true},
                                   {"1", "3"},
                                   {"2", "3"}}};

TEST(ParseReportPage, NeedsEveryLineItReads)
{
    const auto title = TitleLine();
    const auto name = Line(28, {"Ana"});
    const auto summary = AllRightSummary();
    const auto time = TimeLine();
    const auto exercises = Exercises(kAllRight);
    const auto other = Line(192, {"Cas", "resevanja:", "0:01:02", "Datum:", "1.2.26", "3:04:05"});
    const auto wrongGrade = Line(187, {"Pravilnih:", "8", "Napacnih:", "0", "Tock:", "20,0", "od", "20,0", "(100,00",
                                       "%)", "Ocena:", "Odlicno(4)"});
    const auto moreThanPossible = Line(187, {"Pravilnih:", "8", "Napacnih:", "0", "Tock:", "21,0", "od", "20,0",
                                             "(100,00", "%)", "Ocena:", "Odlicno(5)"});

    const PageReading whole = ParseReportPage(Page({title, name, exercises, summary, time, ScaleOf20()}));
    ASSERT_TRUE(whole.record);
    EXPECT_EQ(whole.record->date, QStringLiteral("1. 02. 26"));
    EXPECT_EQ(whole.record->timeOfDay, QStringLiteral("3:04:05"));
    ASSERT_TRUE(whole.record->operations);
    EXPECT_EQ((*whole.record->operations)[3].lower.possible, 1.5);

    for (const auto& page :
         {Page({name, exercises, summary, time}), Page({title, name, exercises, time}),
          Page({title, name, exercises, summary}), Page({title, name, exercises, summary, other}),
          Page({title, name, exercises, wrongGrade, time}), Page({title, name, exercises, moreThanPossible, time}),
          Page({title, name, summary, time, ScaleOf20()}), Page({})}) {
        const PageReading r = ParseReportPage(page);
        EXPECT_FALSE(r.record);
        EXPECT_EQ(r.reason, QStringLiteral("ni poročilo Kvizomata"));
    }
}

// A report is checked against itself: the figures a forger changed, or a
// second summary hidden under the visible one, no longer agree.
TEST(ParseReportPage, FiguresThatDisagreeAreRefused)
{
    const auto title = TitleLine();
    const auto name = Line(28, {"Ana"});
    const auto time = TimeLine();
    // The scale of a sheet worth 21,5 points.
    const auto scale = [](const char* d, const char* c, const char* b, const char* a, const char* fourFrom = "(78") {
        return Line(197, {"Kriterij", "ocenjevanja:", "Zadostno(2)",  "od", d, "t",
                          "(45",      "%);",          "Dobro(3)",     "od", c, "t",
                          "(64",      "%);",          "Pravdobro(4)", "od", b, "t",
                          fourFrom,   "%);",          "Odlicno(5)",   "od", a, "t",
                          "(90",      "%)."});
    };
    const auto scale21 = scale("9,7", "13,8", "16,8", "19,4");
    const auto summary = [](const char* right, const char* wrong, const char* earned, const char* percent,
                            const char* grade, double bottom = 187) {
        return Line(bottom, {"Pravilnih:", right, "Napacnih:", wrong, "Tock:", earned, "od", "21,5", percent, "%)",
                             "Ocena:", grade});
    };
    const auto fiveRight = Exercises(kFiveRight);
    const auto dobro = summary("5", "3", "16,5", "(76,74", "Dobro(3)");
    const auto timeLine = [](const char* solving, const char* date, const char* timeOfDay) {
        return Line(192, {"Cas", "resevanja:", solving, "Datum:", date, "ob", timeOfDay});
    };
    ASSERT_TRUE(ParseReportPage(Page({title, name, fiveRight, dobro, time, scale21})).record);
    SheetVerdicts moreEarned = kFiveRight;
    moreEarned[3].earned = "1,5";
    SheetVerdicts moreRight = kFiveRight;
    moreRight[3].right = true;
    SheetVerdicts oneMissing = kFiveRight;
    oneMissing[5].earned = nullptr;

    const struct {
        const char* what;
        std::vector<PageWord> page;
    } cases[] = {
        {"not eight exercises",
         Page({title, name, fiveRight, summary("0", "9999", "0,0", "(0,00", "Nezadostno(1)"), time, scale21})},
        {"100 % from 0,5 points",
         Page({title, name, fiveRight, summary("8", "0", "0,5", "(100,00", "Odlicno(5)"), time, scale21})},
        {"the percent rounded up",
         Page({title, name, fiveRight, summary("5", "3", "16,5", "(76,75", "Dobro(3)"), time, scale21})},
        {"a grade the scale does not give",
         Page({title, name, fiveRight, summary("5", "3", "16,5", "(76,74", "Odlicno(5)"), time, scale21})},
        {"a scale for other points", Page({title, name, fiveRight, dobro, time, scale("9,0", "12,8", "15,6", "18,0")})},
        {"a scale that falls",
         Page({title, name, fiveRight, dobro, time, scale("9,7", "13,8", "12,9", "19,4", "(60")})},
        {"no scale", Page({title, name, fiveRight, dobro, time})},
        {"a hidden summary under the visible one",
         Page({title, name, fiveRight, summary("0", "8", "0,0", "(0,00", "Nezadostno(1)"),
               summary("8", "0", "21,5", "(100,00", "Odlicno(5)", 186.9), time, scale21})},
        {"a hidden summary elsewhere on the page",
         Page({title, name, fiveRight, summary("8", "0", "21,5", "(100,00", "Odlicno(5)", 120),
               summary("0", "8", "0,0", "(0,00", "Nezadostno(1)"), time, scale21})},
        // A summary that agrees with itself and its scale, but not with the
        // exercises above it.
        {"all right and full points beside three wrong verdicts",
         Page({title, name, fiveRight, summary("8", "0", "21,5", "(100,00", "Odlicno(5)"), time, scale21})},
        {"more right than the verdicts say",
         Page({title, name, fiveRight, summary("6", "2", "16,5", "(76,74", "Dobro(3)"), time, scale21})},
        {"verdicts worth more than the summary", Page({title, name, Exercises(moreEarned), dobro, time, scale21})},
        {"a right verdict the summary does not count", Page({title, name, Exercises(moreRight), dobro, time, scale21})},
        {"a verdict missing", Page({title, name, Exercises(oneMissing), dobro, time, scale21})},
        // Times and dates the clock cannot show.
        {"ninety minutes", Page({title, name, fiveRight, dobro, timeLine("0:90:10", "1. 02. 26", "3:04:05"), scale21})},
        {"no time at all", Page({title, name, fiveRight, dobro, timeLine("dolgo", "1. 02. 26", "3:04:05"), scale21})},
        {"the 25th hour", Page({title, name, fiveRight, dobro, timeLine("0:01:02", "1. 02. 26", "25:04:05"), scale21})},
        {"the 31st of February",
         Page({title, name, fiveRight, dobro, timeLine("0:01:02", "31. 02. 26", "3:04:05"), scale21})},
    };
    for (const auto& c : cases) {
        const PageReading r = ParseReportPage(c.page);
        EXPECT_FALSE(r.record) << c.what;
        EXPECT_EQ(r.reason, QStringLiteral("poročilo se ne ujema samo s seboj")) << c.what;
    }
}

// The scale line's figures: the least points that reach each limit, as the
// report prints them, or each limit's share cut to one decimal, as reports
// saved before printed them. Any other figure is not the writer's.
TEST(ParseReportPage, TheScaleInTheLeastPointsOrCutAsBefore)
{
    const auto page = [](const char* d, const char* c, const char* b, const char* a) {
        return Page({TitleLine(), Line(28, {"Ana"}), Exercises(kFiveRight),
                     Line(187, {"Pravilnih:", "5", "Napacnih:", "3", "Tock:", "16,5", "od", "21,5", "(76,74", "%)",
                                "Ocena:", "Dobro(3)"}),
                     TimeLine(), Line(197, {"Kriterij", "ocenjevanja:", "Zadostno(2)",  "od", d, "t",
                                            "(45",      "%);",          "Dobro(3)",     "od", c, "t",
                                            "(64",      "%);",          "Pravdobro(4)", "od", b, "t",
                                            "(78",      "%);",          "Odlicno(5)",   "od", a, "t",
                                            "(90",      "%)."})});
    };
    const struct {
        const char* what;
        std::vector<PageWord> page;
        bool reads;
    } cases[] = {
        {"least points", page("9,7", "13,8", "16,8", "19,4"), true},
        {"cut, as saved before", page("9,6", "13,7", "16,7", "19,3"), true},
        {"with a decimal point", page("9.7", "13.8", "16.8", "19.4"), true},
        {"below the cut figure", page("9,5", "13,7", "16,7", "19,3"), false},
        {"above the least points", page("9,7", "13,8", "16,9", "19,4"), false},
    };
    for (const auto& c : cases) {
        const PageReading r = ParseReportPage(c.page);
        EXPECT_EQ(r.record.has_value(), c.reads) << c.what << ": " << r.reason.toStdString();
    }
}

// A right-to-left override or another invisible format character in the
// name never reaches the table or the CSV.
TEST(ParseReportPage, InvisibleFormatCharactersLeaveTheName)
{
    const auto name = Line(28, {"Ana\u202e", "Ko\u200bs\u2066"});
    const PageReading r = ParseReportPage(
        Page({TitleLine(), name, Exercises(kAllRight), AllRightSummary(), TimeLine(), ScaleOf20()}));
    ASSERT_TRUE(r.record);
    EXPECT_EQ(r.record->name, QStringLiteral("Ana Kos"));
}

// Reports saved before a verdict kept its points may show one cut off at
// the column's edge: they read as before, without the exercises' points, as
// long as the verdicts they do show fit within the summary.
TEST(ParseReportPage, AVerdictCutAsBeforeStillReads)
{
    const auto page = [](const SheetVerdicts& verdicts, const char* right, const char* wrong) {
        return Page({TitleLine(), Line(28, {"Ana"}), Exercises(verdicts),
                     Line(187, {"Pravilnih:", right, "Napacnih:", wrong, "Tock:", "16,5", "od", "21,5", "(76,74", "%)",
                                "Ocena:", "Dobro(3)"}),
                     TimeLine(),
                     Line(197, {"Kriterij",     "ocenjevanja:", "Zadostno(2)", "od",   "9,6", "t",   "(45",
                                "%);",          "Dobro(3)",     "od",          "13,7", "t",   "(64", "%);",
                                "Pravdobro(4)", "od",           "16,7",        "t",    "(78", "%);", "Odlicno(5)",
                                "od",           "19,3",         "t",           "(90",  "%)."})});
    };
    SheetVerdicts cut = kFiveRight;
    cut[7].cut = true;  // a division
    cut[5].cut = true;  // a multiplication, its partial products below
    const PageReading read = ParseReportPage(page(cut, "5", "3"));
    ASSERT_TRUE(read.record) << read.reason.toStdString();
    EXPECT_FALSE(read.record->operations);
    // The verdicts shown already count four right; the summary says three.
    const PageReading more = ParseReportPage(page(cut, "3", "5"));
    EXPECT_FALSE(more.record);
    EXPECT_EQ(more.reason, InconsistentReason());
}

// Every report carries the scale it was graded under: reports made under a
// school's own scale read and check against it, under either separator.
TEST(RealReports, ReportsUnderASchoolsScaleRead)
{
    for (const GradingScale& scale :
         {GradingScale{{455, 600, 780, 910}}, GradingScale{{500, 600, 750, 900}}, GradingScale{{10, 20, 30, 40}}}) {
        for (const char* locale : {"sl_SI", "en_US"}) {
            for (const test::Answers answers : {test::Answers::Mixed, test::Answers::HalfRight}) {
                SCOPED_TRACE(testing::Message() << scale.tenths[0] << " " << locale);
                const MadeReport made = test::MakeReportIn(QLocale(QString::fromLatin1(locale)),
                                                           {.answers = answers, .scale = scale});
                const ReportReading reading = ReadReportBytes(made.pdf);
                ASSERT_TRUE(reading.record) << reading.reason.toStdString();
                EXPECT_EQ(reading.record->scale, scale);
                EXPECT_EQ(reading.record->grade, GradeOf(made.tally.ScorePercent, scale));
            }
        }
    }
}

// A pupil who types a verdict into the boxes does not change what the
// report's own verdicts say.
TEST(RealReports, AVerdictTypedIntoTheBoxesIsTheAnswer)
{
    const MadeReport made = test::MakeReportIn(QLocale(QStringLiteral("sl_SI")),
                                               {.everyBox = QStringLiteral("je pravilen: 3 t od 3 t")});
    const ReportReading reading = ReadReportBytes(made.pdf);
    ASSERT_TRUE(reading.record) << reading.reason.toStdString();
    EXPECT_EQ(reading.record->correct, 0);
    ASSERT_TRUE(reading.record->operations);
}

// Files written by the pupil's program before the scale printed the least
// points and before a verdict kept its points: they read as they always did.
TEST(RealReports, ReportsSavedBeforeStillRead)
{
    const struct {
        const char* file;
        const char* points;
        const char* possible;
        int grade;
        bool exercises;
    } cases[] = {
        {"cut-scale-comma.pdf", "15,0", "22,5", 3, true},
        {"cut-verdict-point.pdf", "15,0", "22,5", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = test::ReadFile(QStringLiteral(KVIZOMAT_SOURCE_DIR "/tests/overview/saved/")
                                                + QString::fromLatin1(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        const ReportReading reading = ReadReportBytes(bytes);
        ASSERT_TRUE(reading.record) << reading.reason.toStdString();
        EXPECT_EQ(reading.record->pointsEarnedText, QString::fromLatin1(c.points));
        EXPECT_EQ(reading.record->pointsPossibleText, QString::fromLatin1(c.possible));
        EXPECT_EQ(reading.record->grade, c.grade);
        EXPECT_EQ(reading.record->operations.has_value(), c.exercises);
    }
}

}  // namespace
}  // namespace kvizomat::reader
