// SPDX-License-Identifier: GPL-3.0-or-later
// Name order, class figures and the exact CSV bytes.
#include "ClassSummary.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace kvizomat::overview {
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
    EXPECT_EQ(Names(records), (QStringList{"Ana|a.pdf", "Ana|b.pdf", "ana|r.pdf", "Bor|r.pdf", "Cene|r.pdf",
                                           "Črt|r.pdf", "Dora|r.pdf", "Sara|r.pdf", "Šime|r.pdf",
                                           "zala|r.pdf", "Žiga|r.pdf"}));
}

TEST(Summarise, AverageAndGradeCounts)
{
    const ClassStats none = Summarise({});
    EXPECT_EQ(none.reports, 0);
    EXPECT_EQ(none.averagePercent, 0);
    EXPECT_EQ(none.gradeCounts, (std::array<int, 5>{0, 0, 0, 0, 0}));

    const ClassStats stats =
        Summarise({Record("a", 5, 100), Record("b", 3, 76.08), Record("c", 3, 70.52), Record("d", 1, 0)});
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
    ReportRecord b = a;
    b.name = QStringLiteral("=HYPERLINK(\"x\";\"y\")");
    b.file = QStringLiteral("razred/a;b.pdf");
    b.grade = 2;
    b.timeOfDay = QStringLiteral("3:04:05 PM");

    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Ime;Pravilnih;Napačnih;Točke;Možne točke;Odstotek;Ocena;Čas reševanja;Datum;Datoteka\r\n"
        "Žan Čebašek 5.a;5;3;17,5;23,0;76,08;3;0:12:34;14. 03. 26 ob 15:04:05;razred/Žan.pdf\r\n"
        "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\";5;3;17,5;23,0;76,08;2;0:12:34;14. 03. 26 ob 3:04:05 PM;"
        "\"razred/a;b.pdf\"\r\n";
    EXPECT_EQ(CsvBytes({a, b}), expected);
    EXPECT_EQ(CsvBytes({}), QByteArray("\xEF\xBB\xBF"
                                       "Ime;Pravilnih;Napačnih;Točke;Možne točke;Odstotek;Ocena;"
                                       "Čas reševanja;Datum;Datoteka\r\n"));
}

}  // namespace
}  // namespace kvizomat::overview
