// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the long time format from the regional settings and writing
// elapsed times and times of day in it.
#include "sheet/AttemptClock.h"

namespace kvizomat {

LongTimeFormat LongTimeFormat::FromLocale(const QLocale& locale)
{
    // Qt gives a pattern such as "HH:mm:ss t" or "h:mm:ss AP t". Only the hour
    // field, the separator after it and the AM/PM marker are taken from it.
    LongTimeFormat f;
    const QString pattern = locale.timeFormat(QLocale::LongFormat);
    bool inQuote = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == u'A' || c == u'a')
            f.twelveHour = true;
    }
    // The first hour letter, quoted or not. A plain scan, not a regular
    // expression: every grading run reads the format, and compiling a pattern
    // would cost more than the scan it does.
    qsizetype hourAt = 0;
    while (hourAt < pattern.size() && pattern[hourAt] != u'h' && pattern[hourAt] != u'H')
        ++hourAt;
    if (hourAt < pattern.size()) {
        qsizetype end = hourAt;
        while (end < pattern.size() && pattern[end] == pattern[hourAt])
            ++end;
        f.hoursLeadingZero = end - hourAt >= 2;
        qsizetype sepEnd = end;
        while (sepEnd < pattern.size() && !pattern[sepEnd].isLetter())
            ++sepEnd;
        const QString sep = pattern.mid(end, sepEnd - end).remove(u'\'');
        if (!sep.isEmpty())
            f.separator = sep;
    }
    f.amText = locale.amText();
    f.pmText = locale.pmText();
    return f;
}

namespace {

QString Join(std::int64_t hours, int minutes, int seconds, const LongTimeFormat& format)
{
    QString h = QString::number(hours);
    if (format.hoursLeadingZero && h.size() < 2)
        h.prepend(u'0');
    return h + format.separator + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + format.separator
           + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString FormatElapsed(std::int64_t elapsedMs, const LongTimeFormat& format)
{
    const std::int64_t totalSeconds = elapsedMs > 0 ? elapsedMs / 1000 : 0;
    return Join(totalSeconds / 3600, static_cast<int>(totalSeconds / 60 % 60), static_cast<int>(totalSeconds % 60),
                format);
}

QString FormatTimeOfDay(const QTime& time, const LongTimeFormat& format)
{
    if (!format.twelveHour)
        return Join(time.hour(), time.minute(), time.second(), format);
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return Join(h12, time.minute(), time.second(), format) + u' ' + (time.hour() < 12 ? format.amText : format.pmText);
}

}  // namespace kvizomat
