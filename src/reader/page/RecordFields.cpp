// SPDX-License-Identifier: GPL-3.0-or-later
// The instant of a report from the texts it prints.
#include "RecordFields.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace kvizomat::reader {

namespace {

struct DateForm {
    QLocale locale;
    QString format;
    bool twoDigitYear = false;
};

// Every short date form Qt's locales write, the likeliest first. Forms that
// name no month in words read the same under any locale, so each is kept once.
const std::vector<DateForm>& DateForms()
{
    static const std::vector<DateForm> forms = [] {
        std::vector<DateForm> out;
        QSet<QString> seen;
        auto add = [&](const QLocale& locale) {
            const QString format = locale.dateFormat(QLocale::ShortFormat);
            const bool wordsForMonths = format.contains(QStringLiteral("MMM"));
            const QString key = wordsForMonths ? format + u'|' + locale.name() : format;
            if (seen.contains(key))
                return;
            seen.insert(key);
            const bool fourDigits = format.contains(QStringLiteral("yyyy"));
            out.push_back({locale, format, !fourDigits && format.contains(QStringLiteral("yy"))});
        };
        add(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        add(QLocale(QLocale::English, QLocale::UnitedStates));
        add(QLocale::c());
        add(QLocale::system());
        // "14/03/26" is the 14th of March under most of Europe but 2014-03-26
        // under a year-first form; forms that put the year first come last.
        QList<QLocale> yearFirst;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            if (locale.dateFormat(QLocale::ShortFormat).startsWith(u'y'))
                yearFirst << locale;
            else
                add(locale);
        }
        for (const QLocale& locale : yearFirst)
            add(locale);
        return out;
    }();
    return forms;
}

QDate ReadDate(const QString& text)
{
    for (const DateForm& form : DateForms()) {
        QDate date = form.locale.toDate(text, form.format);
        if (!date.isValid())
            continue;
        // Qt reads a two-digit year into the 1900s; reports are younger.
        if (form.twoDigitYear && date.year() < 2000)
            date = date.addYears(100);
        if (form.locale.toString(date, form.format) == text)
            return date;
    }
    return {};
}

struct DayHalves {
    QSet<QString> am;
    QSet<QString> pm;
};

// The morning and afternoon markers of every locale, compared without case.
const DayHalves& Halves()
{
    static const DayHalves halves = [] {
        DayHalves h;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            if (!locale.amText().isEmpty())
                h.am.insert(locale.amText().toCaseFolded());
            if (!locale.pmText().isEmpty())
                h.pm.insert(locale.pmText().toCaseFolded());
        }
        return h;
    }();
    return halves;
}

// "15:04:05", "09.05.07", "3:04:05 PM": hours, minutes and seconds with any
// one separator, then a blank and a marker on a 12-hour clock.
QTime ReadTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^(\d{1,2})(\D{1,3})(\d{2})\2(\d{2})(?: (.+))?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(3).toInt();
    const int second = m.captured(4).toInt();
    const QString marker = m.captured(5).toCaseFolded();
    if (!marker.isEmpty()) {
        const bool pm = Halves().pm.contains(marker);
        if (!pm && !Halves().am.contains(marker))
            return {};
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return QTime(hour, minute, second);  // invalid when out of range
}

}  // namespace

QDateTime ReadDateTime(const QString& date, const QString& timeOfDay)
{
    const QTime time = ReadTime(timeOfDay);
    if (!time.isValid())
        return {};
    const QDate day = ReadDate(date);
    if (!day.isValid())
        return {};
    return QDateTime(day, time);
}

}  // namespace kvizomat::reader
