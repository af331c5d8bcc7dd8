// SPDX-License-Identifier: GPL-3.0-or-later
// Name order, class figures and the exact CSV bytes.
#include "reader/class/ClassSummary.h"
#include "reader/class/CommaNumbers.h"
#include "reader/class/RecordColumns.h"
#include "reader/class/SchoolScale.h"
#include "support/QtPrinting.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvizomat::reader {
namespace {

ReportRecord Record(const char* name, int grade, double percent, const char* file = "r.pdf")
{
    ReportRecord r;
    r.name = QString::fromUtf8(name);
    r.grade = grade;
    r.percent = percent;
    r.file = QString::fromUtf8(file);
    return r;
}

QStringList Names(const std::vector<ReportRecord>& records)
{
    QStringList out;
    for (const ReportRecord& r : records)
        out << r.name + u'|' + r.file;
    return out;
}

TEST(SortByName, SlovenianOrder)
{
    std::vector<ReportRecord> records;
    for (const char* name : {"Žiga", "zala", "Šime", "Sara", "Črt", "Cene", "ana", "Dora", "Bor"})
        records.push_back(Record(name, 1, 0));
    // Two pupils of one name keep the order of their files.
    records.push_back(Record("Ana", 1, 0, "b.pdf"));
    records.push_back(Record("Ana", 1, 0, "a.pdf"));
    SortByName(records);
    EXPECT_EQ(Names(records),
              (QStringList{"Ana|a.pdf", "Ana|b.pdf", "ana|r.pdf", "Bor|r.pdf", "Cene|r.pdf", "Črt|r.pdf", "Dora|r.pdf",
                           "Sara|r.pdf", "Šime|r.pdf", "zala|r.pdf", "Žiga|r.pdf"}));
}

TEST(Summarise, AverageAndGradeCounts)
{
    const ClassStats none = Summarise(std::vector<ReportRecord>{});
    EXPECT_EQ(none.reports, 0);
    EXPECT_EQ(none.averagePercent, 0);
    EXPECT_EQ(none.gradeCounts, (std::array<int, 5>{0, 0, 0, 0, 0}));

    const ClassStats stats = Summarise(
        {Record("a", 5, 100), Record("b", 3, 76.08), Record("c", 3, 70.52), Record("d", 1, 0)});
    EXPECT_EQ(stats.reports, 4);
    EXPECT_DOUBLE_EQ(stats.averagePercent, (100 + 76.08 + 70.52) / 4);
    EXPECT_EQ(stats.gradeCounts, (std::array<int, 5>{1, 0, 2, 0, 1}));
    EXPECT_EQ(CommaFixed2(stats.averagePercent), QStringLiteral("61,65"));
}

TEST(CsvBytes, HeaderRowsQuotingAndFormulas)
{
    ReportRecord a = Record("Žan Čebašek 5.a", 3, 76.08, "razred/Žan.pdf");
    a.correct = 5;
    a.wrong = 3;
    a.pointsEarnedText = "17,5";
    a.pointsPossibleText = "23,0";
    a.percentText = "76,08";
    a.solvingTime = "0:12:34";
    a.date = "14. 03. 26";
    a.timeOfDay = "15:04:05";
    a.className = "5.a";
    a.when = QDateTime(QDate(2026, 3, 14), QTime(15, 4, 5));
    // 2/3 of the subtractions is cut to 66,66 as the report cuts its
    // percentage; an operation worth nothing has no share.
    a.operations = std::array<OperationPoints, kOperationCount>{
        {{{2, 2}, {1.5, 2.5}}, {{2, 2}, {0, 1}}, {{0, 0}, {0, 0}}, {{3, 3}, {0.5, 3}}}};
    a.owner = QStringLiteral("ucenec1");
    ReportRecord b = a;
    b.owner = QStringLiteral("-ucenec2");
    b.name = QStringLiteral("=HYPERLINK(\"x\";\"y\")");
    b.file = QStringLiteral("razred/a;b.pdf");
    b.grade = 2;
    // Graded under another scale than the school's.
    b.scale = GradingScale{{455, 600, 780, 910}};
    b.otherScale = true;
    b.timeOfDay = QStringLiteral("3:04:05 PM");
    b.className.clear();
    b.when = {};
    b.operations.reset();

    const QByteArray header = "Ime;Pravilnih;Napačnih;Točke;Možne točke;Odstotek;Ocena;Čas reševanja;Datum;Datoteka;"
                              "Razred;Datum ISO;Seštevanje %;Odštevanje %;Množenje %;Deljenje %;Druga lestvica;"
                              "Oddal;Se ujema z napako;Seznam razreda\r\n";
    const QByteArray expected =
        "\xEF\xBB\xBF" + header
        + "Žan Čebašek 5.a;5;3;17,5;23,0;76,08;3;0:12:34;14. 03. 26 ob 15:04:05;razred/Žan.pdf;"
          "5.a;2026-03-14 15:04:05;77,77;66,66;;58,33;;ucenec1;;\r\n"
          "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\";5;3;17,5;23,0;76,08;2;0:12:34;14. 03. 26 ob 3:04:05 PM;"
          "\"razred/a;b.pdf\";;;;;;;45,5 / 60 / 78 / 91 %;'-ucenec2;;\r\n";
    EXPECT_EQ(CsvBytes(std::vector<ReportRecord>{a, b}), expected);
    EXPECT_EQ(CsvBytes(std::vector<ReportRecord>{}), "\xEF\xBB\xBF" + header);
}

// Who handed each report in: a pupil whose reports come from two accounts
// (a classmate forged one under her name) and an account that handed in
// under two pupils' names are marked, and each is counted once. A report
// read from bytes alone has no owner and takes no part.
TEST(HandIns, PupilsFromSeveralAccountsAndAccountsForSeveralPupils)
{
    const auto handedIn = [](const char* name, const char* owner, const char* file) {
        ReportRecord r = Record(name, 3, 70, file);
        r.className = QStringLiteral("5.a");
        r.owner = QString::fromLatin1(owner);
        return r;
    };
    std::vector<ReportRecord> records = {
        handedIn("Ana Kos", "kvzpupil1", "1.pdf"),
        handedIn("Ana Kos", "kvzpupil1", "2.pdf"),  // her second attempt
        handedIn("Bor Zupan", "kvzpupil2", "3.pdf"),
        handedIn("bor  župan", "kvzpupil1", "4.pdf"),  // Ana's account, Bor's name
        handedIn("Cene Mak", "kvzpupil3", "5.pdf"),
        handedIn("Cene Mak", "", "6.pdf"),  // no owner known
    };
    MarkHandIns(records);
    const struct {
        bool pupilFromAccounts, accountForPupils;
    } expected[] = {{false, true}, {false, true}, {true, false}, {true, true}, {false, false}, {false, false}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].file.toStdString());
        EXPECT_EQ(records[i].pupilFromAccounts, expected[i].pupilFromAccounts);
        EXPECT_EQ(records[i].accountForPupils, expected[i].accountForPupils);
    }
    std::vector<const ReportRecord*> all;
    for (const ReportRecord& r : records)
        all.push_back(&r);
    EXPECT_EQ(HandInCounts(all), QStringLiteral("   Učencev z več računi: 1   Računov z več učenci: 1"));
    EXPECT_EQ(HandInCounts({all[4], all[5]}), QString());

    // A folder one account filled (the teacher copied it from a stick) tells
    // nothing of who handed what in.
    for (ReportRecord& r : records)
        r.owner = QStringLiteral("ucitelj");
    MarkHandIns(records);
    EXPECT_FALSE(SeveralOwners(records));
    EXPECT_EQ(HandInCounts(all), QString());
}

// Where the school sets its scale, a report graded under another is graded
// again by the school's from its own points: the grade, the counts and the
// CSV follow the school's scale, and the window shows both grades. Marking
// again under another school scale starts from the report's own grade.
TEST(SchoolScale, AReportUnderAnotherScaleIsGradedByTheSchools)
{
    ReportRecord r = Record("Dora Kos", 5, 50, "d.pdf");
    r.printedGrade = 5;
    r.pointsEarned = 10;
    r.pointsPossible = 20;
    r.scale = GradingScale{{10, 20, 30, 40}};  // 1 / 2 / 3 / 4 %
    const struct {
        const char* what;
        std::optional<GradingScale> school;
        int grade;
        const char* shown;
    } cases[] = {
        {"no school scale", std::nullopt, 5, "5"},
        {"the default scale", GradingScale{}, 2, "5 → 2 po lestvici šole"},
        {"a stricter school", GradingScale{{600, 700, 800, 900}}, 1, "5 → 1 po lestvici šole"},
        {"the report's own", GradingScale{{10, 20, 30, 40}}, 5, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReportRecord> records = {r};
        MarkOtherScales(records, c.school);
        MarkOtherScales(records, c.school);
        EXPECT_EQ(records[0].grade, c.grade);
        EXPECT_EQ(CsvFields(records[0]).at(6), QString::number(c.grade));
        EXPECT_EQ(Summarise(records).gradeCounts[static_cast<std::size_t>(c.grade - 1)], 1);
        const RecordColumn* grade = ShownColumns()[static_cast<std::size_t>(ShownIndex(ColumnId::Grade))];
        EXPECT_EQ(ShownText(*grade, records[0]), QString::fromUtf8(c.shown));
    }
}

// A control character in a pupil's name (an escape sequence, a tab, a bell)
// reaches the CSV written out as the overview's messages write it.
TEST(CsvBytes, ControlCharactersAreWrittenOut)
{
    ReportRecord r = Record("Ana\x01Novak\t\x1b[31m", 3, 70, "razred/a.pdf");
    r.className = QStringLiteral("5.a");
    const QString csv = QString::fromUtf8(CsvBytes(std::vector<ReportRecord>{r}));
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\nAna\\x01Novak\\x09\\x1b[31m;"))) << csv.toStdString();
    for (const QChar c : csv)
        EXPECT_FALSE(c.category() == QChar::Other_Control && c != u'\r' && c != u'\n') << int{c.unicode()};
    // A tab at the start is no formula once written out.
    r.name = QStringLiteral("\tAna");
    EXPECT_TRUE(QString::fromUtf8(CsvBytes(std::vector<ReportRecord>{r})).contains(QStringLiteral("\r\n\\x09Ana;")));
}

// A teacher's spreadsheet depends on the columns: both manual pages list
// the header exactly as the CSV writes it.
TEST(CsvBytes, TheManualPagesListEveryColumn)
{
    const QString header = CsvHeader().join(u';');
    for (const char* page : {"/man/kvizomat-pregled.1", "/man/sl/kvizomat-pregled.1"}) {
        QFile file(QStringLiteral(KVIZOMAT_SOURCE_DIR) + QString::fromLatin1(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(u'\n' + header + u'\n')) << page;
    }
}

// One attempt saved as several files (a copy, a copy in another folder, a
// re-saved file) is one pupil; the same name at another time is another attempt.
TEST(MergeCopies, TheSameReportCountsOnce)
{
    ReportRecord ana = Record("Ana Novak 5.a", 3, 70, "5a/Ana Novak 5.a.pdf");
    ana.date = "14. 03. 26";
    ana.timeOfDay = "15:04:05";
    ReportRecord copy = ana;
    copy.file = "5a/Ana Novak 5.a - kopija.pdf";
    ReportRecord archived = ana;
    archived.file = "5a/arhiv/Ana Novak 5.a.pdf";
    ReportRecord again = ana;  // a second attempt, a minute later
    again.file = "5a/Ana Novak 5.a (2).pdf";
    again.timeOfDay = "15:05:05";
    again.percent = 90;
    ReportRecord otherFigures = ana;  // the same minute, another result: not a copy
    otherFigures.file = "5a/Ana.pdf";
    otherFigures.pointsEarnedText = "1,0";
    ReportRecord bor = Record("Bor Kos 5.a", 5, 100, "5a/Bor.pdf");

    std::vector<ReportRecord> records{archived, copy, bor, again, ana, otherFigures};
    EXPECT_EQ(MergeCopies(records), 2);
    ASSERT_EQ(records.size(), 4u);
    SortByName(records);
    EXPECT_EQ(records[0].file, "5a/Ana Novak 5.a (2).pdf");
    EXPECT_TRUE(records[0].copies.isEmpty());
    // The original is the file nearest the top with the shortest name.
    EXPECT_EQ(records[1].file, "5a/Ana Novak 5.a.pdf");
    EXPECT_EQ(records[1].copies, (QStringList{"5a/Ana Novak 5.a - kopija.pdf", "5a/arhiv/Ana Novak 5.a.pdf"}));
    EXPECT_EQ(records[2].file, "5a/Ana.pdf");
    EXPECT_EQ(records[3].name, "Bor Kos 5.a");

    // 1,500 copies of one report are one report.
    std::vector<ReportRecord> many(1500, bor);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i].file = QStringLiteral("5a/kopije/%1.pdf").arg(i);
    EXPECT_EQ(MergeCopies(many), 1499);
    ASSERT_EQ(many.size(), 1u);
    EXPECT_EQ(Summarise(many).reports, 1);
}

TEST(LatestAttempts, OnePerNameTheLatestKnownInstant)
{
    auto at = [](const char* name, int hour, const char* file) {
        ReportRecord r = Record(name, 3, 70, file);
        if (hour >= 0)
            r.when = QDateTime(QDate(2026, 3, 14), QTime(hour, 0));
        return r;
    };
    const std::vector<ReportRecord> records{
        at("Ana Novak 5.a", 9, "a1"), at("ana  novak 5.a", 11, "a2"), at("Ana Novak 5.a", 10, "a3"),
        at("Bor Kos", -1, "b1"),      at("Bor Kos", 8, "b2"),         at("Bor Kos", -1, "b3"),
        at("Cene Žagar", -1, "c1"),
    };
    // Names match without case and extra blanks; an unreadable date is older
    // than any readable one; a lone attempt is its name's latest.
    EXPECT_EQ(LatestAttempts(records), (std::vector<bool>{false, true, false, false, true, false, true}));
}

// The prompt tells pupils to type c, s, z for č, š, ž: one pupil whatever
// the marks, the case, the blanks and how the class is written; the class
// decides between pupils of one name.
TEST(PupilKey, OnePupilWhateverTheSpelling)
{
    const struct {
        const char* a;
        const char* classA;
        const char* b;
        const char* classB;
        bool same;
    } cases[] = {
        {"Špela Kos 5b", "5.b", "Spela Kos 5b", "5.b", true},
        {"Luka Zupančič 5a", "5.a", "luka  ZUPANCIC 5.a", "5.a", true},
        {"Ćiril Đurić", "", "Ciril Duric", "", true},
        {"Žan Čeh", "", "ZAN CEH", "", true},
        {"Nejc Kralj", "5.b", "Nejc Kralj 5b", "5.b", true},  // the class of one from its folder
        {"Ana Kos 5.a", "5.a", "Ana Kos 5.b", "5.b", false},
        {"Ana Kos", "", "Ana Kos 5.a", "5.a", false},
        {"Ana Kos", "", "Ana Kosa", "", false},
    };
    for (const auto& c : cases) {
        ReportRecord a = Record(c.a, 3, 70);
        a.className = QString::fromUtf8(c.classA);
        ReportRecord b = Record(c.b, 3, 70);
        b.className = QString::fromUtf8(c.classB);
        EXPECT_EQ(PupilKey(a) == PupilKey(b), c.same) << c.a << " / " << c.b;
    }
}

// All of one pupil's rows show the name the latest report writes.
TEST(NamePupils, TheLatestReportsName)
{
    auto at = [](const char* name, int hour) {
        ReportRecord r = Record(name, 3, 70);
        r.className = QStringLiteral("5.b");
        r.when = QDateTime(QDate(2026, 3, 14), QTime(hour, 0));
        return r;
    };
    std::vector<ReportRecord> records{at("Spela Kos 5b", 8), at("Špela Kos 5.b", 10), at("spela kos", 9),
                                      at("Bor Kos 5b", 8)};
    NamePupils(records);
    QStringList shown;
    for (const ReportRecord& r : records)
        shown << r.RowName();
    EXPECT_EQ(shown, (QStringList{"Špela Kos 5.b", "Špela Kos 5.b", "Špela Kos 5.b", "Bor Kos 5b"}));
    EXPECT_EQ(records[0].name, QStringLiteral("Spela Kos 5b"));
}

TEST(PupilsAndReports, SlovenianForms)
{
    const struct {
        int pupils;
        int reports;
        const char* text;
    } cases[] = {
        {0, 0, "0 učencev, 0 poročil"},         {1, 1, "1 učenec, 1 poročilo"},
        {2, 2, "2 učenca, 2 poročili"},         {3, 4, "3 učenci, 4 poročila"},
        {15, 17, "15 učencev, 17 poročil"},     {101, 102, "101 učenec, 102 poročili"},
        {111, 112, "111 učencev, 112 poročil"}, {203, 204, "203 učenci, 204 poročila"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PupilsAndReports(c.pupils, c.reports), QString::fromUtf8(c.text));
}

TEST(Summarise, PointsByOperationOfTheReportsThatHaveThem)
{
    ReportRecord a = Record("a", 3, 70);
    a.operations = std::array<OperationPoints, kOperationCount>{
        {{{2, 2}, {1, 3}}, {{2, 2}, {3, 3}}, {{0, 2.5}, {2, 3}}, {{3, 3}, {1, 3}}}};
    ReportRecord b = a;
    b.operations->at(0) = {{1, 2}, {3, 3}};
    const ReportRecord unknown = Record("c", 1, 10);
    const ClassStats stats = Summarise({a, b, unknown});
    EXPECT_EQ(stats.reports, 3);
    EXPECT_EQ(stats.operations[0].upper.earned, 3);
    EXPECT_EQ(stats.operations[0].upper.possible, 4);
    EXPECT_EQ(stats.operations[0].lower.earned, 4);
    EXPECT_EQ(stats.operations[0].lower.possible, 6);
    EXPECT_EQ(Share(stats.operations[2].upper), 0.0);
    EXPECT_EQ(Share(ExercisePoints{}), std::nullopt);
}

}  // namespace
}  // namespace kvizomat::reader
