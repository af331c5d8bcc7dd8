// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the report takes from outside: the file name proposed from the name
// box, and the date and time under regional settings whose digits or words
// the page's CP1250 cannot print.
#include "report/ReportAssembly.h"
#include "files/FileNames.h"
#include "report/PdfReportPage.h"
#include "support/QtPrinting.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

// The proposed name is one plain file name, the same on Linux and Windows:
// never a path, a drive, a quoted list of names, a hidden file or a device.
TEST(ProposedFileName, TheNameBoxTextIsOnePlainFileNameOnEverySystem)
{
    const struct {
        const char* typed;
        const char* proposed;
    } cases[] = {
        {"Ana Novak 5.a", "Ana Novak 5.a.pdf"},
        {"Žan Čeh 9.č", "Žan Čeh 9.č.pdf"},
        {"../../Ana Novak", "-.-..-Ana Novak.pdf"},
        {"Ana/Novak 5.a", "Ana-Novak 5.a.pdf"},
        {"C:\\Users\\Ana", "C--Users-Ana.pdf"},
        {"C:\\x", "C--x.pdf"},
        {"5:a Ana Novak", "5-a Ana Novak.pdf"},
        {"/etc/passwd", "-etc-passwd.pdf"},
        {"Ana \"Mala\" Novak 5.a", "Ana -Mala- Novak 5.a.pdf"},
        {"Ana* Novak? <5.a> |x|", "Ana- Novak- -5.a- -x-.pdf"},
        {"Ana\tNovak\n5.a\r", "Ana-Novak-5.a-.pdf"},
        {"Ana\x7f\u0085Novak", "Ana--Novak.pdf"},
        {"Ana\u202Efdp.exe", "Ana-fdp.exe.pdf"},
        {"Ana\u2028Novak", "Ana-Novak.pdf"},
        {"  Ana Novak 5.a  ", "Ana Novak 5.a.pdf"},
        {".Ana", "-Ana.pdf"},
        {"   ", "porocilo.pdf"},
        {"Con", "Con-.pdf"},
        {"nul.a", "nul-.a.pdf"},
        {"Lpt1 ", "Lpt1-.pdf"},
        {"Conrad Novak", "Conrad Novak.pdf"},
        {"Com Novak 5.a", "Com Novak 5.a.pdf"},
        {"Ana 😀 Novak", "Ana 😀 Novak.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.proposed)) << c.typed;
}

// A name longer than a file system takes is shortened to 255 bytes with its
// ".pdf", between letters: no half of a "č", of an accented letter or of an
// emoji.
TEST(ProposedFileName, ALongNameIsShortenedBetweenLettersToFitAFileSystem)
{
    const QString e = QStringLiteral("e\u0301");  // e and a combining accent: one letter, three bytes
    const struct {
        QString typed;
        QString stem;  // 251 bytes at most, and never less by a whole letter
    } cases[] = {
        {QString(100000, u'a'), QString(251, u'a')},
        {QStringLiteral("č").repeated(300), QStringLiteral("č").repeated(125)},
        {QStringLiteral("😀").repeated(200), QStringLiteral("😀").repeated(62)},
        {e.repeated(200), e.repeated(83)},
        {QStringLiteral("ab ").repeated(200), QStringLiteral("ab ").repeated(83) + QStringLiteral("ab")},
        {QStringLiteral("ab ").repeated(83) + QStringLiteral("  č"), QStringLiteral("ab ").repeated(83).trimmed()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedFileName(c.typed), c.stem + QStringLiteral(".pdf")) << c.typed.left(6).toStdString();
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
