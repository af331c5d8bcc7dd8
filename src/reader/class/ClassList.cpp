// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassList.h"

#include "ClassSummary.h"

#include "sheet/PupilClass.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace kvizomat::reader {

namespace {

// The values index the column array in ParseClassList and FromCsv. Count is that array's size, so
// it has to stay last.
enum class Field { First, Last, Full, Class, Email, Username, Count };

// Headings as participants lists and teachers' sheets write them, compared
// case-folded with blanks tidied.
struct Heading {
    Field field;
    const char16_t* text;
};

// FieldOf folds only the heading from the file, so a text here must already be in lower case with
// single blanks, or it can't match.
constexpr std::array kHeadings{
    Heading{Field::First, u"ime"},           Heading{Field::First, u"first name"},
    Heading{Field::First, u"firstname"},     Heading{Field::Last, u"priimek"},
    Heading{Field::Last, u"last name"},      Heading{Field::Last, u"lastname"},
    Heading{Field::Last, u"surname"},        Heading{Field::Full, u"ime in priimek"},
    Heading{Field::Full, u"full name"},      Heading{Field::Full, u"učenec"},
    Heading{Field::Class, u"razred"},        Heading{Field::Class, u"class"},
    Heading{Field::Email, u"e-pošta"},       Heading{Field::Email, u"e-poštni naslov"},
    Heading{Field::Email, u"email address"}, Heading{Field::Email, u"email"},
    Heading{Field::Email, u"e-mail"},        Heading{Field::Username, u"uporabniško ime"},
    Heading{Field::Username, u"username"},
};

std::optional<Field> FieldOf(const QString& heading)
{
    // The whole heading has to match: " E-Mail " becomes "e-mail" and is found, while "e-mail 2"
    // is not.
    const QString h = heading.simplified().toCaseFolded();
    for (const Heading& k : kHeadings)
        if (h == QStringView(k.text))
            return k.field;
    return std::nullopt;
}

// One record of a CSV from `at`, quotes as spreadsheets write them ("" for a
// quote inside); moves `at` past its line end.
QStringList CsvRecord(const QString& text, qsizetype& at, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // A line end inside quotes belongs to the field, so a record can run over several lines. A
    // quote left open takes the rest of the text.
    while (at < text.size()) {
        const QChar c = text[at++];
        if (quoted) {
            if (c == u'"') {
                // Two quotes in a row give one and the field stays quoted; a single one ends the
                // quoting.
                if (at < text.size() && text[at] == u'"') {
                    field += u'"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else if (c == u'\n') {
            break;
        } else if (c != u'\r') {
            // A carriage return outside quotes is dropped, so files with CRLF line ends read like
            // those with LF.
            field += c;
        }
    }
    // The last field has no separator after it and is added here. An empty line therefore gives
    // one empty field, not an empty list.
    fields << field;
    return fields;
}

// The separator the header row uses the most of.
QChar SeparatorOf(QStringView header)
{
    QChar best = u',';
    qsizetype most = 0;
    for (QChar s : {u',', u';', u'\t'}) {
        const qsizetype n = header.count(s);
        // Only a larger count replaces the choice, so a tie goes to the earlier one in the list,
        // and a header with none of the three gets the comma.
        if (n > most) {
            most = n;
            best = s;
        }
    }
    return best;
}

// Borrows PupilKey's folding, so that list and reports compare names by one rule, then cuts off
// the class after the separator: "Žan Šuštar" gives "zan sustar".
QString NameKey(const QString& name, const QString& className)
{
    ReportRecord r;
    r.name = name;
    r.className = className;
    const QString key = PupilKey(r);
    return key.left(key.indexOf(u'\x1f'));
}

ClassList FromCsv(const QString& text, const std::array<int, static_cast<int>(Field::Count)>& columns, QChar separator)
{
    ClassList list;
    qsizetype at = 0;
    // Read only to move past it; the columns were already found in ParseClassList.
    CsvRecord(text, at, separator);  // the header
    int line = 1;
    const auto value = [&columns](const QStringList& fields, Field f) {
        const int c = columns[static_cast<std::size_t>(f)];
        // A column the header lacks is -1 and gives an empty text. So does a row too short to
        // reach its column.
        return c >= 0 ? fields.value(c).simplified() : QString();
    };
    while (at < text.size()) {
        const QStringList fields = CsvRecord(text, at, separator);
        ++line;
        // Skipped after the count went up, so a blank row still shifts the numbers of those below
        // it.
        if (fields.join(QString()).trimmed().isEmpty())
            continue;
        ClassListPupil p;
        p.line = line;
        QString full = value(fields, Field::Full);
        // A full name column wins over the two separate ones. When one of those is empty,
        // simplified() removes the blank left at the end or the start.
        if (full.isEmpty())
            full = (value(fields, Field::First) + u' ' + value(fields, Field::Last)).simplified();
        const QString classText = value(fields, Field::Class);
        // The class column goes before a class typed behind the name. If ClassFromFolder makes
        // nothing of the column's text, that text is kept as written, so the pupil does not end up
        // without a class.
        p.className = classText.isEmpty() ? ClassFromName(full) : ClassFromFolder(classText);
        if (!classText.isEmpty() && p.className.isEmpty())
            p.className = classText;
        p.name = NameWithoutClass(full);
        p.email = value(fields, Field::Email);
        p.username = value(fields, Field::Username);
        if (p.name.isEmpty()) {
            list.problems << QStringLiteral("vrstica %1: ni imena").arg(line);
            continue;
        }
        list.pupils.push_back(p);
    }
    return list;
}

ClassList FromLines(const QString& text)
{
    ClassList list;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // This also removes the carriage return that splitting at the line feed leaves behind.
        const QString line = lines[i].simplified();
        if (line.isEmpty())
            continue;
        ClassListPupil p;
        // Counted from the position in the text, blank lines included, so a problem names the line
        // an editor shows.
        p.line = static_cast<int>(i + 1);
        p.name = NameWithoutClass(line);
        p.className = ClassFromName(line);
        if (p.name.isEmpty()) {
            list.problems << QStringLiteral("vrstica %1: ni imena").arg(p.line);
            continue;
        }
        list.pupils.push_back(p);
    }
    return list;
}

}  // namespace

ClassListReading ParseClassList(const QByteArray& bytes)
{
    // ReadClassListFile hands over up to one byte more than the bound, and this is where such a
    // file is refused.
    if (bytes.size() > kClassListMaxBytes)
        return {std::nullopt, QStringLiteral("seznam je večji od 1 MiB")};
    // A zero byte is valid UTF-8, so the decoder would let it through. Latin text saved as UTF-16
    // is full of them and is refused here.
    if (bytes.contains('\0'))
        return {std::nullopt, QStringLiteral("seznam ni besedilo")};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return {std::nullopt, QStringLiteral("seznam ni v kodiranju UTF-8")};
    // A mark left in front would stick to the first heading or name, which then would not match.
    if (text.startsWith(u'\xfeff'))
        text.remove(0, 1);

    // A header row that names a column of a name makes the file a CSV.
    const qsizetype end = text.indexOf(u'\n');
    const QString first = text.left(end < 0 ? text.size() : end);
    const QChar separator = SeparatorOf(first);
    qsizetype at = 0;
    const QStringList header = CsvRecord(text, at, separator);
    std::array<int, static_cast<int>(Field::Count)> columns;
    columns.fill(-1);
    bool named = false;
    // A first line of one field is not taken for a header, so a plain list of names goes to
    // FromLines.
    if (header.size() > 1) {
        for (qsizetype c = 0; c < header.size(); ++c) {
            const std::optional<Field> f = FieldOf(header[c]);
            // When two columns carry headings of the same field, the leftmost is used.
            if (f && columns[static_cast<std::size_t>(*f)] < 0) {
                columns[static_cast<std::size_t>(*f)] = static_cast<int>(c);
                named = true;
            }
        }
    }
    ClassList list;
    if (named) {
        const auto has = [&columns](Field f) { return columns[static_cast<std::size_t>(f)] >= 0; };
        // With a header such as "Razred;E-pošta" the file is surely a table, so it is refused
        // rather than read line by line with the header as a pupil.
        if (!has(Field::Full) && !has(Field::First) && !has(Field::Last))
            return {std::nullopt, QStringLiteral("v seznamu ni stolpca z imenom (ime, priimek)")};
        list = FromCsv(text, columns, separator);
    } else {
        list = FromLines(text);
    }

    // One pupil once: a second line of the same name and class is named.
    std::vector<ClassListPupil> unique;
    // The first line of a pupil stays and later ones become problems. Classes must be equal here,
    // so "Ana Novak 5.a" and "Ana Novak 5.b" both stay, and so does an "Ana Novak" without a
    // class.
    for (const ClassListPupil& p : list.pupils) {
        const auto same = std::find_if(unique.begin(), unique.end(), [&p](const ClassListPupil& u) {
            return NameKey(u.name, {}) == NameKey(p.name, {}) && u.className == p.className;
        });
        if (same != unique.end())
            list.problems
                << QStringLiteral("vrstica %1: %2 je že v vrstici %3").arg(p.line).arg(ListedName(p)).arg(same->line);
        else
            unique.push_back(p);
    }
    list.pupils = std::move(unique);
    // A list without pupils counts as an error, so CheckHandIn can't be given an empty one from
    // here. The problems collected so far are not passed on.
    if (list.pupils.empty())
        return {std::nullopt, QStringLiteral("v seznamu ni nobenega učenca")};
    return {std::move(list), {}};
}

ClassListReading ReadClassListFile(const QString& path)
{
    // A FIFO or a device would hold the reading up, or never end it.
    if (!QFileInfo(path).isFile())
        return {std::nullopt, QStringLiteral("seznam ni navadna datoteka")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("seznama ni mogoče prebrati: %1").arg(file.errorString())};
    // Read one byte over the bound, so that a larger file is told apart
    // without reading all of it.
    const QByteArray bytes = file.read(kClassListMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("seznama ni mogoče prebrati: %1").arg(file.errorString())};
    return ParseClassList(bytes);
}

bool IsPupil(const ClassListPupil& pupil, const ReportRecord& record)
{
    if (NameKey(pupil.name, {}) != NameKey(record.name, {}))
        return false;
    // Two classes that are both given must be equal as texts; the folding applies to names only.
    return pupil.className.isEmpty() || record.className.isEmpty() || pupil.className == record.className;
}

HandIn CheckHandIn(const ClassList& list, const std::vector<ReportRecord>& records)
{
    HandIn out;
    out.onList.assign(records.size(), false);
    for (const ClassListPupil& p : list.pupils) {
        bool handedIn = false;
        // Goes through all records without stopping at the first match, so that each of a pupil's
        // reports is marked. A report without a class can match two pupils of one name, in 5.a and
        // in 5.b, and then neither is missing.
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (IsPupil(p, records[i])) {
                out.onList[i] = true;
                handedIn = true;
            }
        }
        if (!handedIn)
            out.missing.push_back(p);
    }
    return out;
}

QString ListedName(const ClassListPupil& pupil)
{
    return pupil.className.isEmpty() ? pupil.name : pupil.name + u' ' + pupil.className;
}

}  // namespace kvizomat::reader
