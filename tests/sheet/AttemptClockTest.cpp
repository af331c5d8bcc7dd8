// SPDX-License-Identifier: GPL-3.0-or-later
// The clock texts under different regional time formats.
#include "sheet/AttemptClock.h"

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

// Checks how elapsed milliseconds and times of day become clock text, and how the format for them
// is taken from a locale. A LongTimeFormat carries the choices: a leading zero on hours, the
// separator, and a twelve-hour clock or not. The elapsed tests set it by hand and so need no
// locale data, while the time-of-day tests get it from FromLocale and fail too if that step goes
// wrong.
struct ElapsedCase {
    std::int64_t ms;
    const char* usual;        // h:nn:ss with ":"
    const char* leadingZero;  // hh.nn.ss
};

class FormatElapsedTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(FormatElapsedTest, WritesHoursMinutesSeconds)
{
    // Left as constructed, so the usual column also pins the defaults: no leading zero and ":"
    // between fields.
    LongTimeFormat usual;
    LongTimeFormat zeroDots;
    zeroDots.hoursLeadingZero = true;
    zeroDots.separator = QStringLiteral(".");
    EXPECT_EQ(FormatElapsed(GetParam().ms, usual).toStdString(), GetParam().usual);
    EXPECT_EQ(FormatElapsed(GetParam().ms, zeroDots).toStdString(), GetParam().leadingZero);
}

// 3'723'000 ms is 3723 s: 3600 for one hour, 120 for two minutes and 3 left over, hence 1:02:03.
INSTANTIATE_TEST_SUITE_P(Times, FormatElapsedTest,
                         ::testing::Values(ElapsedCase{0, "0:00:00", "00.00.00"},
                                           // Milliseconds are dropped, never rounded up.
                                           ElapsedCase{999, "0:00:00", "00.00.00"},
                                           ElapsedCase{65'000, "0:01:05", "00.01.05"},
                                           ElapsedCase{3'723'000, "1:02:03", "01.02.03"},
                                           // A sheet longer than a day keeps counting hours.
                                           ElapsedCase{(25 * 3600 + 1) * 1000LL, "25:00:01", "25.00.01"},
                                           // A clock that went backwards never shows a negative time.
                                           ElapsedCase{-5000, "0:00:00", "00.00.00"}));

TEST(LongTimeFormatTest, ReadsHourFieldSeparatorAndClockKind)
{
    struct Case {
        QLocale locale;
        bool leadingZero;
        const char* separator;
        bool twelveHour;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), false, ":", true},
        {QLocale(QLocale::Slovenian, QLocale::Slovenia), true, ":", false},
        {QLocale(QLocale::Finnish, QLocale::Finland), false, ".", false},
        {QLocale::c(), true, ":", false},
    };
    for (const Case& c : cases) {
        // The expected values rest on Qt's locale data; showing the actual long format on failure
        // helps tell changed data from wrong parsing.
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.locale.timeFormat(QLocale::LongFormat).toStdString());
        const LongTimeFormat f = LongTimeFormat::FromLocale(c.locale);
        EXPECT_EQ(f.hoursLeadingZero, c.leadingZero);
        EXPECT_EQ(f.separator.toStdString(), c.separator);
        EXPECT_EQ(f.twelveHour, c.twelveHour);
    }
}

TEST(FormatTimeOfDayTest, TwentyFourAndTwelveHourClocks)
{
    const LongTimeFormat sl = LongTimeFormat::FromLocale(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    EXPECT_EQ(FormatTimeOfDay(QTime(9, 5, 7), sl).toStdString(), "09:05:07");
    // The 999 ms are dropped; rounding would give 21:05:08.
    EXPECT_EQ(FormatTimeOfDay(QTime(21, 5, 7, 999), sl).toStdString(), "21:05:07");

    const LongTimeFormat us = LongTimeFormat::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Hour 0 is written as 12 AM and noon stays 12 with PM; 21 loses twelve and becomes 9.
    EXPECT_EQ(FormatTimeOfDay(QTime(0, 0, 1), us).toStdString(), "12:00:01 AM");
    EXPECT_EQ(FormatTimeOfDay(QTime(12, 30, 0), us).toStdString(), "12:30:00 PM");
    EXPECT_EQ(FormatTimeOfDay(QTime(21, 5, 7), us).toStdString(), "9:05:07 PM");
}

}  // namespace
}  // namespace kvizomat
