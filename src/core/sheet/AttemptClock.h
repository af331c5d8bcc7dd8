// SPDX-License-Identifier: GPL-3.0-or-later
// The attempt clock: how long the pupil has worked on the sheet, written in
// the long time format of the regional settings.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cstdint>

namespace kvizomat {

// Where time comes from. Elapsed time is measured on a monotonic clock, so a
// sheet across midnight or a changed system clock still shows the true time
// spent; the wall clock is only read for the report's date and time of day.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never jumps.
    virtual std::int64_t MonotonicMs() const = 0;
    // The current local date and time.
    virtual QDateTime LocalNow() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { timer_.start(); }
    std::int64_t MonotonicMs() const override { return timer_.elapsed(); }
    QDateTime LocalNow() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer timer_;
};

// The parts of the regional long time format that the program honours.
struct LongTimeFormat {
    bool hoursLeadingZero = false;
    QString separator = QStringLiteral(":");
    bool twelveHour = false;  // the time of day is written with AM/PM
    QString amText;
    QString pmText;

    static LongTimeFormat FromLocale(const QLocale& locale);
};

// Elapsed time as hours, minutes and seconds ("0:01:05"); milliseconds are
// dropped, hours are not wrapped at a day.
QString FormatElapsed(std::int64_t elapsedMs, const LongTimeFormat& format);

// A time of day in the same form, with AM/PM where the regional settings use a
// 12-hour clock; never a time zone.
QString FormatTimeOfDay(const QTime& time, const LongTimeFormat& format);

}  // namespace kvizomat
