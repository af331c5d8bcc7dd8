// SPDX-License-Identifier: GPL-3.0-or-later
// The instant of a report's date and time of day under the regional settings
// reports are written in.
#include "reader/page/RecordFields.h"

#include "report/ReportAssembly.h"
#include "sheet/AttemptClock.h"
#include "support/QtPrinting.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kvizomat::reader {
namespace {

// Every locale here writes the date of a report its own way; each comes back
// as the same instant. The 14th cannot be a month, so day-first and
// month-first forms are told apart. (A two-digit year first, as in Korean
// "26. 3. 14.", is read day first: such a date cannot be told from a
// European one, and its afternoon marker cannot be printed on a report anyway.)
TEST(ReadDateTime, TheShortDateOfEachLocaleWithTheReportsTimeOfDay)
{
    const QDateTime when(QDate(2026, 3, 14), QTime(15, 4, 5));
    for (const char* name : {"sl_SI", "en_US", "C", "de_DE", "en_GB", "hr_HR", "sr_Latn_RS", "it_IT", "fr_FR", "hu_HU",
                             "pl_PL", "cs_CZ", "sk_SK", "es_ES", "nl_NL", "sv_SE", "en_CA", "ja_JP"}) {
        const QLocale locale(QString::fromLatin1(name));
        const QString date = locale.toString(when.date(), QLocale::ShortFormat);
        const QString time = FormatTimeOfDay(when.time(), LongTimeFormat::FromLocale(locale));
        EXPECT_EQ(ReadDateTime(date, time), when) << name << ": " << date.toStdString() << " ob " << time.toStdString();
    }
}

// A report whose date or time of day reads as no instant is refused, so the
// date and time every locale prints on a report must read as one (which one
// may differ: "3/11/26" is the 3rd of November under a day-first form).
TEST(ReadDateTime, EveryLocalesReportDateReadsAsAnInstant)
{
    for (const QDateTime& when :
         {QDateTime(QDate(2026, 3, 14), QTime(15, 4, 5)), QDateTime(QDate(2026, 11, 3), QTime(0, 4, 5))}) {
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const ReportDateTexts texts = DateTextsFor(locale, when);
            EXPECT_TRUE(ReadDateTime(texts.date, texts.timeOfDay).isValid())
                << locale.name().toStdString() << ": " << texts.date.toStdString() << " ob "
                << texts.timeOfDay.toStdString();
        }
    }
}

TEST(ReadDateTime, TimesOfDayAndWhatCannotBeRead)
{
    const QDate day(2026, 3, 14);
    const struct {
        const char* date;
        const char* time;
        QDateTime expected;
    } cases[] = {
        {"14. 03. 26", "0:00:00", QDateTime(day, QTime(0, 0))},
        {"3/14/26", "12:30:00 AM", QDateTime(day, QTime(0, 30))},
        {"3/14/26", "12:30:00 PM", QDateTime(day, QTime(12, 30))},
        {"3/14/26", "11:59:59 PM", QDateTime(day, QTime(23, 59, 59))},
        {"14.03.26", "09.05.07", QDateTime(day, QTime(9, 5, 7))},
        {"2026-03-14", "23:59:59", QDateTime(day, QTime(23, 59, 59))},
        // Two-digit years are this century's.
        {"20. 12. 25", "8:00:00", QDateTime(QDate(2025, 12, 20), QTime(8, 0))},
        // Unreadable: an invalid day or hour, a marker that is no one's, a
        // date in no locale's form, pieces missing.
        {"31. 02. 26", "8:00:00", {}},
        {"14. 03. 26", "25:00:00", {}},
        {"3/14/26", "13:00:00 PM", {}},
        {"3/14/26", "3:04:05 XY", {}},
        {"14-3-2026!", "8:00:00", {}},
        {"", "8:00:00", {}},
        {"14. 03. 26", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDateTime(QString::fromUtf8(c.date), QString::fromUtf8(c.time)), c.expected)
            << c.date << " ob " << c.time;
}

}  // namespace
}  // namespace kvizomat::reader
