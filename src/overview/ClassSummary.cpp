// SPDX-License-Identifier: GPL-3.0-or-later
// Name order, class figures and the CSV text.
#include "ClassSummary.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kvizomat::overview {

namespace {

const QCollator& SlovenianCollator()
{
    // Built and configured on the first call, then shared by every later comparison; the lambda
    // lets the collator be const once it is set up.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);  // "5.a" before "10.a"
        return c;
    }();
    return collator;
}

// A spreadsheet takes a cell that starts with one of these for a formula; a
// name or a file name is never meant as one.
bool StartsLikeFormula(const QString& field)
{
    return !field.isEmpty()
           && (field[0] == u'=' || field[0] == u'+' || field[0] == u'-' || field[0] == u'@'
               || field[0] == u'\t' || field[0] == u'\r');
}

QString CsvText(QString field)
{
    // The apostrophe goes in before Quoted sees the field, so =1;2 becomes '=1;2 and is then
    // quoted for its semicolon.
    if (StartsLikeFormula(field))
        field.prepend(u'\'');
    return field;
}

QString Quoted(const QString& field)
{
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\n')
        && !field.contains(u'\r'))
        return field;
    QString out = field;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: a"b becomes "a""b".
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

}  // namespace

int CompareNames(const QString& a, const QString& b)
{
    // One collator for the program: names are compared on one thread only.
    return SlovenianCollator().compare(a, b);
}

void SortByName(std::vector<ReportRecord>& records)
{
    // Names differing only in case compare equal, so the file decides. That comparison is by plain
    // character codes, not numeric: 10.pdf comes before 2.pdf.
    std::stable_sort(records.begin(), records.end(), [](const ReportRecord& a, const ReportRecord& b) {
        const int byName = CompareNames(a.name, b.name);
        return byName != 0 ? byName < 0 : a.file < b.file;
    });
}

ClassStats Summarise(const std::vector<ReportRecord>& records)
{
    ClassStats stats;
    stats.reports = static_cast<int>(records.size());
    double sum = 0;
    for (const ReportRecord& r : records) {
        sum += r.percent;
        // A grade outside 1 to 5 would index past the array. Its record still counts in the
        // reports and the average, so the grade counts can add up to less than the reports.
        if (r.grade >= 1 && r.grade <= 5)
            ++stats.gradeCounts[static_cast<std::size_t>(r.grade - 1)];
    }
    // Without the check an empty list would give 0 / 0, which is not a number; the average stays 0
    // instead.
    if (!records.empty())
        stats.averagePercent = sum / static_cast<double>(records.size());
    return stats;
}

QString CommaFixed2(double value)
{
    // QString::number ignores the regional settings and writes a point without grouping, so 1234.5
    // gives 1234,50.
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

QStringList CsvHeader()
{
    return {QStringLiteral("Ime"),           QStringLiteral("Pravilnih"),
            QStringLiteral("Napačnih"),      QStringLiteral("Točke"),
            QStringLiteral("Možne točke"),   QStringLiteral("Odstotek"),
            QStringLiteral("Ocena"),         QStringLiteral("Čas reševanja"),
            QStringLiteral("Datum"),         QStringLiteral("Datoteka")};
}

QStringList CsvFields(const ReportRecord& r)
{
    // Must keep the order of CsvHeader, since the columns are matched by position alone.
    return {CsvText(r.name),          QString::number(r.correct),
            QString::number(r.wrong), r.pointsEarnedText,
            r.pointsPossibleText,     r.percentText,
            QString::number(r.grade), CsvText(r.solvingTime),
            CsvText(r.DateAndTime()), CsvText(r.file)};
}

QByteArray CsvBytes(const std::vector<ReportRecord>& records)
{
    QString text;
    auto row = [&text](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += u';';
            text += Quoted(fields[i]);
        }
        text += QStringLiteral("\r\n");
    };
    row(CsvHeader());
    for (const ReportRecord& r : records)
        row(CsvFields(r));
    // The mark is joined to the encoded bytes once, ahead of the header; an empty list still gives
    // the mark and the header row.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace kvizomat::overview
