// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordColumns.h"

#include "CommaNumbers.h"
#include "PupilErrors.h"
#include "SchoolScale.h"
#include "reader/page/ShownName.h"

#include "report/ReportWords.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace kvizomat::reader {

namespace {

// A spreadsheet takes a cell that starts with one of these for a formula; a
// name or a file name is never meant as one.
bool StartsLikeFormula(const QString& field)
{
    return !field.isEmpty()
           && (field[0] == u'=' || field[0] == u'+' || field[0] == u'-' || field[0] == u'@' || field[0] == u'\t'
               || field[0] == u'\r');
}

// Text the pupil or the file system chose: control characters written out
// as the overview's messages write them ("\x01"), so that none reaches a
// spreadsheet or a terminal as it is, and kept from reading as a formula.
QString CsvText(QString field)
{
    if (std::any_of(field.cbegin(), field.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        field = ShownName(field.toUtf8());
    if (StartsLikeFormula(field))
        field.prepend(u'\'');
    return field;
}

// "pupil1 (več imen)": the owner with what MarkHandIns found; the table's
// tooltip says it in whole sentences.
QString OwnerText(const ReportRecord& r)
{
    QStringList marks;
    if (r.pupilFromAccounts)
        marks << QStringLiteral("več računov");
    if (r.accountForPupils)
        marks << QStringLiteral("več imen");
    return marks.isEmpty() ? r.owner : QStringLiteral("%1 (%2)").arg(r.owner, marks.join(QStringLiteral(", ")));
}

template <Operation op>
QString OperationField(const ReportRecord& r)
{
    const std::optional<double> percent = r.OperationPercent(op);
    return percent ? CommaCut2(*percent) : QString();
}

// "Seštevanje %": the operation's name as the overview writes it (the
// report's section), and the unit.
template <Operation op>
constexpr auto kShareHeading = [] {
    constexpr QStringView name = words::kSections[static_cast<std::size_t>(op)].written;
    std::array<char16_t, name.size() + 3> heading{};
    for (qsizetype i = 0; i < name.size(); ++i)
        heading[static_cast<std::size_t>(i)] = name.utf16()[i];
    heading[heading.size() - 3] = u' ';
    heading[heading.size() - 2] = u'%';
    return heading;
}();

// The window marks a weak share in colour and with a sign, which a printout
// in black keeps; a screen reader says it in words (the table's model).
template <Operation op>
QString OperationShown(const ReportRecord& r)
{
    const QString field = OperationField<op>(r);
    return WeakOperation(r, op) ? field + WeakMark() : field;
}

// An unknown share sorts before every known one.
template <Operation op>
QVariant OperationKey(const ReportRecord& r)
{
    return QVariant(r.OperationPercent(op).value_or(-1.0));
}

template <Operation op>
constexpr RecordColumn OperationColumn(ColumnId id)
{
    return {
        id,  kShareHeading<op>.data(), &OperationField<op>, &OperationShown<op>, ColumnOrder::Keys, &OperationKey<op>,
        true};
}

constexpr std::array kColumns{
    // One pupil's rows all show the name the pupil's latest report writes;
    // the window says when the pupil is not on the class list.
    RecordColumn{ColumnId::Name, u"Ime", [](const ReportRecord& r) { return CsvText(r.RowName()); },
                 [](const ReportRecord& r) {
                     return r.onClassList == false ? r.RowName() + QStringLiteral(" (ni na seznamu)") : r.RowName();
                 },
                 ColumnOrder::Names, nullptr, false},
    RecordColumn{ColumnId::Correct, u"Pravilnih", [](const ReportRecord& r) { return QString::number(r.correct); },
                 nullptr, ColumnOrder::Keys, [](const ReportRecord& r) { return QVariant(r.correct); }, true},
    RecordColumn{ColumnId::Wrong, u"Napačnih", [](const ReportRecord& r) { return QString::number(r.wrong); }, nullptr,
                 ColumnOrder::Keys, [](const ReportRecord& r) { return QVariant(r.wrong); }, true},
    RecordColumn{ColumnId::Points, u"Točke", [](const ReportRecord& r) { return r.pointsEarnedText; }, nullptr,
                 ColumnOrder::Keys, [](const ReportRecord& r) { return QVariant(r.pointsEarned); }, true},
    RecordColumn{ColumnId::Possible, u"Možne točke", [](const ReportRecord& r) { return r.pointsPossibleText; },
                 nullptr, ColumnOrder::Keys, [](const ReportRecord& r) { return QVariant(r.pointsPossible); }, true},
    RecordColumn{ColumnId::Percent, u"Odstotek", [](const ReportRecord& r) { return r.percentText; }, nullptr,
                 ColumnOrder::Keys, [](const ReportRecord& r) { return QVariant(r.percent); }, true},
    // The grade by the school's scale; one given by another scale shows both in the window.
    RecordColumn{ColumnId::Grade, u"Ocena", [](const ReportRecord& r) { return QString::number(r.grade); },
                 [](const ReportRecord& r) { return r.otherScale ? OtherScaleGrade(r) : QString::number(r.grade); },
                 ColumnOrder::Keys, [](const ReportRecord& r) { return QVariant(r.grade); }, true},
    RecordColumn{ColumnId::Time, u"Čas reševanja", [](const ReportRecord& r) { return CsvText(r.solvingTime); },
                 [](const ReportRecord& r) { return r.solvingTime; }, ColumnOrder::Text, nullptr, false},
    // An unknown instant sorts before every known one.
    RecordColumn{ColumnId::Date, u"Datum", [](const ReportRecord& r) { return CsvText(r.DateAndTime()); },
                 [](const ReportRecord& r) { return r.DateAndTime(); }, ColumnOrder::Keys,
                 [](const ReportRecord& r) {
                     return QVariant(r.when.isValid() ? r.when.toMSecsSinceEpoch()
                                                      : std::numeric_limits<qint64>::min());
                 },
                 false},
    // The window shows the file's name alone, which keeps the column narrow;
    // the whole path is in its tooltip.
    RecordColumn{ColumnId::File, u"Datoteka", [](const ReportRecord& r) { return CsvText(r.file); },
                 [](const ReportRecord& r) { return QFileInfo(r.file).fileName(); }, ColumnOrder::Text, nullptr, false},
    RecordColumn{ColumnId::Class, u"Razred", [](const ReportRecord& r) { return CsvText(r.className); },
                 [](const ReportRecord& r) { return r.className; }, ColumnOrder::Names, nullptr, false},
    RecordColumn{ColumnId::IsoDate, u"Datum ISO", [](const ReportRecord& r) { return r.IsoDateTime(); }, nullptr,
                 ColumnOrder::Text, nullptr, false},
    OperationColumn<Operation::Addition>(ColumnId::Addition),
    OperationColumn<Operation::Subtraction>(ColumnId::Subtraction),
    OperationColumn<Operation::Multiplication>(ColumnId::Multiplication),
    OperationColumn<Operation::Division>(ColumnId::Division),
    // Empty unless the report was graded under another scale than the school's.
    RecordColumn{ColumnId::OtherScale, u"Druga lestvica",
                 [](const ReportRecord& r) { return r.otherScale ? ScaleText(r.scale) : QString(); }, nullptr,
                 ColumnOrder::Text, nullptr, false},
    // Who handed the report in: the account that owns its file. The window
    // marks a pupil handed in from several accounts and an account that
    // handed in under several pupils' names.
    RecordColumn{ColumnId::Owner, u"Oddal", [](const ReportRecord& r) { return CsvText(r.owner); },
                 [](const ReportRecord& r) { return OwnerText(r); }, ColumnOrder::Names, nullptr, false},
    // The procedural errors the report's wrong answers match, each once.
    RecordColumn{ColumnId::Errors, u"Se ujema z napako", [](const ReportRecord& r) { return MatchedErrorNames(r); },
                 nullptr, ColumnOrder::Text, nullptr, false},
    // Empty when no class list was given.
    RecordColumn{ColumnId::ClassList, u"Seznam razreda",
                 [](const ReportRecord& r) {
                     return !r.onClassList   ? QString()
                            : *r.onClassList ? QStringLiteral("na seznamu")
                                             : QStringLiteral("ni na seznamu");
                 },
                 nullptr, ColumnOrder::Text, nullptr, false},
};

constexpr const RecordColumn& Find(ColumnId id)
{
    for (const RecordColumn& c : kColumns)
        if (c.id == id)
            return c;
    throw "no such column";
}

// The window puts the class beside the name and each operation's share after
// the grade. Oddal stays last: the table leaves it out where one account
// wrote every file.
constexpr std::array kShown{&Find(ColumnId::Name),        &Find(ColumnId::Class),          &Find(ColumnId::Correct),
                            &Find(ColumnId::Wrong),       &Find(ColumnId::Points),         &Find(ColumnId::Possible),
                            &Find(ColumnId::Percent),     &Find(ColumnId::Grade),          &Find(ColumnId::Addition),
                            &Find(ColumnId::Subtraction), &Find(ColumnId::Multiplication), &Find(ColumnId::Division),
                            &Find(ColumnId::Time),        &Find(ColumnId::Date),           &Find(ColumnId::File),
                            &Find(ColumnId::Owner)};

}  // namespace

std::span<const RecordColumn> RecordColumns()
{
    return kColumns;
}

std::span<const RecordColumn* const> ShownColumns()
{
    return kShown;
}

int ShownIndex(ColumnId id)
{
    for (std::size_t i = 0; i < kShown.size(); ++i)
        if (kShown[i]->id == id)
            return static_cast<int>(i);
    return -1;
}

QString WeakMark()
{
    return QStringLiteral(" !");
}

bool WeakOperation(const ReportRecord& record, Operation op)
{
    const std::optional<double> percent = record.OperationPercent(op);
    return percent && *percent * 10 < record.scale.tenths[0];
}

QString ShownText(const RecordColumn& column, const ReportRecord& record)
{
    return column.shown ? column.shown(record) : column.csv(record);
}

}  // namespace kvizomat::reader
