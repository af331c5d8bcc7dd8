// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the report takes from outside: the file name proposed from the name
// box, and the date and time under regional settings whose digits or words
// the page's CP1250 cannot print.
#include "report/ReportAssembly.h"
#include "report/ReportFile.h"
#include "report/PdfReportPage.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

TEST(ProposedFileName, SlashesInTheNameNeverMakeAPath)
{
    const struct {
        const char* typed;
        const char* proposed;
    } cases[] = {
        {"Ana Novak 5.a", "Ana Novak 5.a.pdf"},
        {"../../Ana Novak", "..-..-Ana Novak.pdf"},
        {"Ana/Novak 5.a", "Ana-Novak 5.a.pdf"},
        {"C:\\Users\\Ana", "C:-Users-Ana.pdf"},
        {"/etc/passwd", "-etc-passwd.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.proposed)) << c.typed;
}

TEST(DateTextsFor, LocalesThePageCannotPrintFallBackToLatinDigits)
{
    const QDateTime when(QDate(2026, 3, 14), QTime(15, 4, 5));
    const ReportDateTexts c = DateTextsFor(QLocale::c(), when);
    const ReportDateTexts sl = DateTextsFor(QLocale(QStringLiteral("sl_SI")), when);
    EXPECT_EQ(sl.date, QLocale(QStringLiteral("sl_SI")).toString(when.date(), QLocale::ShortFormat));
    EXPECT_EQ(sl.timeOfDay, QStringLiteral("15:04:05"));
    for (const char* name : {"ar_EG", "fa_IR", "ko_KR"}) {
        const ReportDateTexts texts = DateTextsFor(QLocale(QString::fromLatin1(name)), when);
        EXPECT_EQ(texts.date, c.date) << name;
        EXPECT_EQ(texts.timeOfDay, c.timeOfDay) << name;
        EXPECT_FALSE(EncodeCp1250(texts.date + texts.timeOfDay).contains('?')) << name;
    }
}

}  // namespace
}  // namespace kvizomat
