// SPDX-License-Identifier: GPL-3.0-or-later
// Name order, class figures and the CSV text.
#include "ClassSummary.h"

#include "RecordColumns.h"

#include "sheet/PupilClass.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kvizomat::reader {

namespace {

// Built at the first call and kept, since sorting asks for it at each comparison.
const QCollator& SlovenianCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Slovenian, QLocale::Slovenia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);  // "5.a" before "10.a"
        return c;
    }();
    return collator;
}

// Quotes a field only when it holds the separator, a quote or a line end: Ana "Anči" becomes "Ana
// ""Anči""".
QString Quoted(const QString& field)
{
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r'))
        return field;
    QString out = field;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

// The pointers lead into the caller's vector and hold only until it changes; the callers here use
// them within one call.
std::vector<const ReportRecord*> Pointers(const std::vector<ReportRecord>& records)
{
    std::vector<const ReportRecord*> out;
    out.reserve(records.size());
    for (const ReportRecord& r : records)
        out.push_back(&r);
    return out;
}

}  // namespace

bool SeveralOwners(const std::vector<ReportRecord>& records)
{
    QSet<QString> owners;
    // Reports without an owner are left out, so one known account beside unknown ones is not
    // several.
    for (const ReportRecord& r : records)
        if (!r.owner.isEmpty())
            owners.insert(r.owner);
    return owners.size() > 1;
}

void MarkHandIns(std::vector<ReportRecord>& records)
{
    // When all known owners are one account, as with files gathered by one person, many pupils
    // under it say nothing, and neither mark is set.
    const bool several = SeveralOwners(records);
    QHash<QString, QSet<QString>> accountsOf;  // by pupil
    QHash<QString, QSet<QString>> pupilsOf;    // by account
    // All links are gathered before a record is marked, because a later report can give an earlier
    // pupil a second account. The key holds the class too, so the same name in another class is
    // another pupil.
    for (const ReportRecord& r : records) {
        if (r.owner.isEmpty())
            continue;
        accountsOf[PupilKey(r)].insert(r.owner);
        pupilsOf[r.owner].insert(PupilKey(r));
    }
    for (ReportRecord& r : records) {
        r.pupilFromAccounts = several && !r.owner.isEmpty() && accountsOf.value(PupilKey(r)).size() > 1;
        r.accountForPupils = several && !r.owner.isEmpty() && pupilsOf.value(r.owner).size() > 1;
    }
}

// Counts pupils and accounts, not reports: three marked reports of one pupil add one.
QString HandInCounts(const std::vector<const ReportRecord*>& records)
{
    QSet<QString> pupils;
    QSet<QString> accounts;
    for (const ReportRecord* r : records) {
        if (r->pupilFromAccounts)
            pupils.insert(PupilKey(*r));
        if (r->accountForPupils)
            accounts.insert(r->owner);
    }
    QString text;
    if (!pupils.isEmpty())
        text += QStringLiteral("   Učencev z več računi: %1").arg(pupils.size());
    if (!accounts.isEmpty())
        text += QStringLiteral("   Računov z več učenci: %1").arg(accounts.size());
    return text;
}

int CompareNames(const QString& a, const QString& b)
{
    // One collator for the program: names are compared on one thread only.
    return SlovenianCollator().compare(a, b);
}

void SortByName(std::vector<ReportRecord>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const ReportRecord& a, const ReportRecord& b) {
        const int byName = CompareNames(a.RowName(), b.RowName());
        // The path settles equal names, so the order does not hang on the order of reading.
        return byName != 0 ? byName < 0 : a.file < b.file;
    });
}

QString PupilKey(const ReportRecord& record)
{
    // Folding comes before the loop, which knows only the small letters: "Žan ŠUŠTAR" becomes "žan
    // šuštar" and then "zan sustar".
    QString name = NameWithoutClass(record.name).simplified().toCaseFolded();
    for (QChar& c : name) {
        switch (c.unicode()) {
        case u'č':
        case u'ć':
            c = u'c';
            break;
        case u'š':
            c = u's';
            break;
        case u'ž':
            c = u'z';
            break;
        case u'đ':
            c = u'd';
            break;
        default:
            break;
        }
    }
    // The control character keeps name and class apart. NameKey in ClassList.cpp cuts the key
    // there, so it must stay between them.
    return name + u'\x1f' + record.className;
}

int MergeCopies(std::vector<ReportRecord>& records)
{
    // The original is the file highest in the folders, then the shortest
    // name: "5a/Ana.pdf" rather than "5a/arhiv/Ana.pdf" or "5a/Ana - kopija.pdf".
    std::stable_sort(records.begin(), records.end(), [](const ReportRecord& a, const ReportRecord& b) {
        const qsizetype da = a.file.count(u'/');
        const qsizetype db = b.file.count(u'/');
        if (da != db)
            return da < db;
        if (a.file.size() != b.file.size())
            return a.file.size() < b.file.size();
        // Comparing the paths last makes the choice of the original the same in whatever order the
        // files were read.
        return a.file < b.file;
    });
    // Maps a report's key to its place in the output, where later copies are noted.
    QHash<QString, std::size_t> kept;
    std::vector<ReportRecord> out;
    out.reserve(records.size());
    int copies = 0;
    for (ReportRecord& r : records) {
        // The solving time, date and time of day are part of the key, so a second attempt with the
        // same points stays a report of its own.
        QString key = PupilKey(r) + u'\x1f' + QString::number(r.correct) + u'\x1f' + QString::number(r.wrong) + u'\x1f'
                      + r.pointsEarnedText + u'\x1f' + r.pointsPossibleText + u'\x1f' + r.percentText + u'\x1f'
                      + r.gradeWord + u'\x1f' + r.solvingTime + u'\x1f' + r.date + u'\x1f' + r.timeOfDay;
        // Points by operation join the key only where a record has them; one with them and one
        // without are not merged.
        if (r.operations)
            for (const OperationPoints& op : *r.operations)
                key += QStringLiteral("\x1f%1/%2/%3/%4")
                           .arg(op.upper.earned)
                           .arg(op.upper.possible)
                           .arg(op.lower.earned)
                           .arg(op.lower.possible);
        const auto found = kept.constFind(key);
        if (found == kept.constEnd()) {
            // The size is taken before the record is added, so it is the index the record is about
            // to get.
            kept.insert(key, out.size());
            out.push_back(std::move(r));
        } else {
            out[*found].copies << r.file;
            ++copies;
        }
    }
    // The records come back in the order of the sort above, by folder depth, not by name.
    records = std::move(out);
    return copies;
}

QString CopyReason(const QString& originalFile)
{
    return QStringLiteral("kopija poročila »%1«").arg(originalFile);
}

QString CopiesCounted(int copies)
{
    return QStringLiteral("kopij: %1, vsako poročilo je šteto enkrat").arg(copies);
}

// Gives one true for each pupil key, at the same index as the record.
std::vector<bool> LatestAttempts(const std::vector<ReportRecord>& records)
{
    QHash<QString, std::size_t> latest;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QString key = PupilKey(records[i]);
        const auto found = latest.find(key);
        if (found == latest.end()) {
            latest.insert(key, i);
            continue;
        }
        const QDateTime& best = records[*found].when;
        const QDateTime& when = records[i].when;
        // A valid time beats a missing one, and only a later time replaces the choice. With none,
        // 10:00 and 9:00 the second record wins; with no times at all the first stays.
        if (when.isValid() && (!best.isValid() || when > best))
            *found = i;
    }
    std::vector<bool> out(records.size(), false);
    for (const std::size_t i : latest)
        out[i] = true;
    return out;
}

// Gives all reports of a pupil the name typed in the latest one: after "Zan Sustar" and then "Žan
// Šuštar" both carry the second spelling.
void NamePupils(std::vector<ReportRecord>& records)
{
    const std::vector<bool> latest = LatestAttempts(records);
    QHash<QString, QString> names;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (latest[i])
            names.insert(PupilKey(records[i]), records[i].name);
    for (ReportRecord& r : records)
        r.pupilName = names.value(PupilKey(r));
}

QString PupilsAndReports(int pupils, int reports)
{
    // Slovenian takes its form from the last two digits: 1, 2, 3 and 4, the rest.
    const auto counted = [](int n, const char16_t* one, const char16_t* two, const char16_t* few,
                            const char16_t* many) {
        // So 101 takes the form of 1 and 102 that of 2, while 11 and 12 keep their two digits and
        // take the last form.
        const int last = n % 100;
        const char16_t* word = last == 1 ? one : last == 2 ? two : last == 3 || last == 4 ? few : many;
        return QString::number(n) + u' ' + QString::fromUtf16(word);
    };
    return counted(pupils, u"učenec", u"učenca", u"učenci", u"učencev") + QStringLiteral(", ")
           + counted(reports, u"poročilo", u"poročili", u"poročila", u"poročil");
}

ClassStats Summarise(const std::vector<const ReportRecord*>& records)
{
    ClassStats stats;
    stats.reports = static_cast<int>(records.size());
    double sum = 0;
    for (const ReportRecord* r : records) {
        // Each report weighs the same in the average, however many points it had.
        sum += r->percent;
        // A grade outside 1 to 5 would index past the array. It is left out of the counts, which
        // can then add up to less than the number of reports.
        if (r->grade >= 1 && r->grade <= 5)
            ++stats.gradeCounts[static_cast<std::size_t>(r->grade - 1)];
        if (r->operations) {
            for (std::size_t op = 0; op < kOperationCount; ++op) {
                const OperationPoints& p = (*r->operations)[op];
                OperationPoints& total = stats.operations[op];
                total.upper.earned += p.upper.earned;
                total.upper.possible += p.upper.possible;
                total.lower.earned += p.lower.earned;
                total.lower.possible += p.lower.possible;
            }
        }
    }
    // With no records there is nothing to divide by, and the average keeps its initial value.
    if (!records.empty())
        stats.averagePercent = sum / static_cast<double>(records.size());
    return stats;
}

ClassStats Summarise(const std::vector<ReportRecord>& records)
{
    return Summarise(Pointers(records));
}

std::optional<double> Share(const ExercisePoints& points)
{
    // No possible points means no share at all, which differs from 0 %; 3 of 4 points give 75.
    if (points.possible <= 0)
        return std::nullopt;
    return points.earned * 100 / points.possible;
}

QStringList CsvHeader()
{
    QStringList out;
    for (const RecordColumn& c : RecordColumns())
        out << QString::fromUtf16(c.heading);
    return out;
}

QStringList CsvFields(const ReportRecord& r)
{
    QStringList out;
    // Walks the same columns as CsvHeader, so a value stands under its heading.
    for (const RecordColumn& c : RecordColumns())
        out << c.csv(r);
    return out;
}

QByteArray CsvBytes(const std::vector<ReportRecord>& records)
{
    return CsvBytes(Pointers(records));
}

QByteArray CsvBytes(const std::vector<const ReportRecord*>& records)
{
    return CsvBytes(records, {}, {});
}

QByteArray CsvBytes(const std::vector<const ReportRecord*>& records, const QStringList& missingNames,
                    const QStringList& missingClasses)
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
    for (const ReportRecord* r : records)
        row(CsvFields(*r));
    const std::span<const RecordColumn> columns = RecordColumns();
    for (qsizetype m = 0; m < missingNames.size(); ++m) {
        // Holds only a name and a class, so that these columns are written by the same functions
        // as for a report.
        ReportRecord missing;
        missing.name = missingNames[m];
        // value() gives an empty class when the second list is shorter than the first.
        missing.className = missingClasses.value(m);
        QStringList fields;
        for (const RecordColumn& c : columns) {
            if (c.id == ColumnId::Name || c.id == ColumnId::Class)
                fields << c.csv(missing);
            else if (c.id == ColumnId::ClassList)
                fields << QStringLiteral("ni oddal");
            else
                fields << QString();
        }
        row(fields);
    }
    // The UTF-8 mark in front lets spreadsheets recognise the encoding, without which č, š and ž
    // may come out wrong.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace kvizomat::reader
