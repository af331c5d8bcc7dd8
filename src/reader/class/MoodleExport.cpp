// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoodleExport.h"

#include <algorithm>

namespace kvizomat::reader {

namespace {

// Moodle reads the file with a comma between fields and a decimal point, the
// way its own export writes it, whatever the school's locale.
QString Field(const QString& text)
{
    // A field needs quotes only when it holds a comma, a quote or a line break. Inner quotes are
    // doubled, so a value such as a"b,c goes out as "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

}  // namespace

QString MoodleGradeHeading(MoodleGrade grade, QDate date)
{
    // Both values go into one arg call, which fills the markers in a single pass, so the "%" put
    // in for a percentage cannot be read as part of a marker.
    return QStringLiteral("Kvizomat %1 (%2)")
        .arg(date.toString(QStringLiteral("d. M. yyyy")),
             grade == MoodleGrade::Percent ? QStringLiteral("%") : QStringLiteral("ocena"));
}

MoodleExport MoodleCsv(const ClassList& list, const std::vector<const ReportRecord*>& records, MoodleGrade grade)
{
    MoodleExport out;
    // One address anywhere in the list switches the whole file to e-mail, since the single
    // identifier column has one heading. Pupils without an address then end up in leftOut, even if
    // they have a username.
    const bool byEmail = std::any_of(list.pupils.begin(), list.pupils.end(),
                                     [](const ClassListPupil& p) { return !p.email.isEmpty(); });
    // The heading takes the newest readable date among all the given records, including those that
    // match nobody on the list.
    QDate date;
    for (const ReportRecord* r : records)
        if (r->when.isValid() && (!date.isValid() || r->when.date() > date))
            date = r->when.date();

    QString text = (byEmail ? QStringLiteral("Email address") : QStringLiteral("Username")) + u','
                   + Field(MoodleGradeHeading(grade, date)) + QStringLiteral("\n");
    std::vector<bool> taken(records.size(), false);
    for (const ClassListPupil& p : list.pupils) {
        const ReportRecord* latest = nullptr;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (!IsPupil(p, *records[i]))
                continue;
            // Each matching record is marked, not just the latest, so that a pupil's older
            // attempts are not reported below as missing from the class list.
            taken[i] = true;
            // The first match stands until a later one beats it. A readable date replaces an
            // unreadable one, and of two equal dates the earlier record in the input stays.
            if (!latest || (records[i]->when.isValid() && (!latest->when.isValid() || records[i]->when > latest->when)))
                latest = records[i];
        }
        if (!latest)
            continue;
        const QString id = byEmail ? p.email : p.username;
        if (id.isEmpty()) {
            out.leftOut << ListedName(p)
                               + (byEmail ? QStringLiteral(": na seznamu nima e-pošte")
                                          : QStringLiteral(": na seznamu nima uporabniškega imena"));
            continue;
        }
        const QString value = grade == MoodleGrade::Percent ? QString::number(latest->percent, 'f', 2)
                                                            : QString::number(latest->grade);
        text += Field(id) + u',' + value + u'\n';
        ++out.exported;
    }
    // What no listed pupil claimed is reported by name. A pupil with three such attempts adds the
    // same line three times, which removeDuplicates reduces to one.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!taken[i])
            out.leftOut << records[i]->RowName() + QStringLiteral(": ni na seznamu razreda");
    out.leftOut.removeDuplicates();
    out.bytes = text.toUtf8();
    return out;
}

}  // namespace kvizomat::reader
