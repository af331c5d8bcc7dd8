// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTableModel.h"

#include "ClassSummary.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace kvizomat::pregled {

namespace {

using overview::Operation;

// The CSV's name of each column shown.
const char16_t* const kHeaders[ReportTableModel::ColumnCount] = {
    u"Ime",         u"Razred", u"Pravilnih", u"Napačnih",      u"Točke",   u"Možne točke",
    u"Odstotek",    u"Ocena",  u"Čas reševanja", u"Datum", u"Datoteka"};

// Indexed by the value of Operation in OperationShares, so the order here has to follow that enum.
const char16_t* const kOperationNames[overview::kOperationCount] = {u"Seštevanje", u"Odštevanje", u"Množenje",
                                                                    u"Deljenje"};

// "Seštevanje 87,50 %, Odštevanje 100,00 %, ..." for the percentage's tooltip.
QString OperationShares(const overview::ReportRecord& r)
{
    // A report without figures for the operations gives an empty text, which data() takes as a
    // sign to show the cell's own text instead.
    if (!r.operations)
        return {};
    QStringList parts;
    for (std::size_t op = 0; op < overview::kOperationCount; ++op) {
        // An operation without a percentage gets a dash, so the tooltip keeps the same names in
        // the same order for every report that has these figures.
        const std::optional<double> share = r.OperationPercent(static_cast<Operation>(op));
        parts << QString::fromUtf16(kOperationNames[op]) + u' '
                     + (share ? overview::CommaCut2(*share) + QStringLiteral(" %") : QStringLiteral("–"));
    }
    return parts.join(QStringLiteral(", "));
}

// The first line is the absolute path, and each copy adds one line below it; a record with two
// copies gives three lines.
QString FileTip(const overview::ReportRecord& r)
{
    QString tip = QDir::toNativeSeparators(QFileInfo(r.file).absoluteFilePath());
    for (const QString& copy : r.copies)
        tip += QStringLiteral("\nKopija: ") + QDir::toNativeSeparators(copy);
    return tip;
}

}  // namespace

// The latest attempts are worked out from records_, because the parameter has been moved from. It
// has to happen before endResetModel, when the proxy filters again and asks IsLatest.
void ReportTableModel::SetRecords(std::vector<overview::ReportRecord> records)
{
    beginResetModel();
    records_ = std::move(records);
    latest_ = overview::LatestAttempts(records_);
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: only the invalid root index has rows, and a cell has no children.
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const overview::ReportRecord& r = records_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole) {
        // Relies on the columns from Correct to Grade standing next to each other in the enum; a
        // text column put between them would be aligned right.
        const bool figure = index.column() >= Correct && index.column() <= Grade;
        return QVariant::fromValue(Qt::Alignment(figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Gives the plain numbers, since as text "10" would sort before "9". Columns not listed leave
    // this switch and return the text of the display switch below, which lessThan then compares.
    if (role == SortRole) {
        switch (index.column()) {
        case Correct: return r.correct;
        case Wrong: return r.wrong;
        case Points: return r.pointsEarned;
        case Possible: return r.pointsPossible;
        case Percent: return r.percent;
        case Grade: return r.grade;
        // An unknown instant sorts before every known one.
        case Date: return r.when.isValid() ? r.when.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        default: break;
        }
    } else if (role == Qt::ToolTipRole) {
        // File shows its paths and Percent the shares by operation. Every other column, and a
        // Percent without shares, falls through to the cell's text, which helps when the column is
        // too narrow for it.
        switch (index.column()) {
        case File: return FileTip(r);
        case Percent:
            if (const QString shares = OperationShares(r); !shares.isEmpty())
                return shares;
            break;
        default: break;
        }
    } else if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Name: return r.name;
    case Class: return r.className;
    case Correct: return QString::number(r.correct);
    case Wrong: return QString::number(r.wrong);
    case Points: return r.pointsEarnedText;
    case Possible: return r.pointsPossibleText;
    case Percent: return r.percentText;
    case Grade: return QString::number(r.grade);
    case Time: return r.solvingTime;
    case Date: return r.DateAndTime();
    // The name alone keeps the column narrow; the whole path is in the tooltip.
    case File: return QFileInfo(r.file).fileName();
    default: return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The section is the index into kHeaders, so the names there have to stand in the order of the
    // column enum.
    return QString::fromUtf16(kHeaders[section]);
}

// No value lets all classes through; a value keeps only the records whose class is exactly equal
// to it. invalidateFilter makes the proxy ask filterAcceptsRow again for the rows.
void ReportSortProxy::SetClassFilter(const std::optional<QString>& className)
{
    className_ = className;
    invalidateFilter();
}

void ReportSortProxy::SetLatestOnly(bool latestOnly)
{
    latestOnly_ = latestOnly;
    invalidateFilter();
}

// The cast is unchecked, so the source has to be a ReportTableModel and must be set before any
// method that reads records is called.
const ReportTableModel& ReportSortProxy::Source() const
{
    return *static_cast<const ReportTableModel*>(sourceModel());
}

// Returns the records in the order shown, after filter and sort. The pointers lead into the
// model's own vector and are valid only until the next SetRecords.
std::vector<const overview::ReportRecord*> ReportSortProxy::VisibleRecords() const
{
    std::vector<const overview::ReportRecord*> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        out.push_back(&RecordAt(index(row, 0)));
    return out;
}

// Takes a valid index of this proxy, not of the source: row 0 on screen may be row 7 in the model,
// and mapToSource finds it. An invalid index would map to row -1, outside the vector.
const overview::ReportRecord& ReportSortProxy::RecordAt(const QModelIndex& proxyIndex) const
{
    return Source().Records()[static_cast<std::size_t>(mapToSource(proxyIndex).row())];
}

// The row is one of the source model. Both filters have to let it through, and with neither set
// every row passes.
bool ReportSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (latestOnly_ && !Source().IsLatest(sourceRow))
        return false;
    return !className_ || Source().Records()[static_cast<std::size_t>(sourceRow)].className == *className_;
}

// Both indexes belong to the source model, so data() answers SortRole directly. Names and classes
// go through CompareNames instead of the plain text comparison used for the other text columns.
bool ReportSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant l = left.data(ReportTableModel::SortRole);
    const QVariant r = right.data(ReportTableModel::SortRole);
    if (left.column() == ReportTableModel::Name || left.column() == ReportTableModel::Class)
        return overview::CompareNames(l.toString(), r.toString()) < 0;
    // Solving time and file name arrive as text and are compared by code units, so "0:09:10" comes
    // before "0:12:34".
    if (l.typeId() == QMetaType::QString)
        return l.toString() < r.toString();
    // What remains is numeric, and both sides come from the same column and so have the same type:
    // 9 sorts before 10, and a date by its milliseconds.
    return QVariant::compare(l, r) == QPartialOrdering::Less;
}

}  // namespace kvizomat::pregled
