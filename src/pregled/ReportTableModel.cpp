// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTableModel.h"

#include "ClassSummary.h"

namespace kvizomat::pregled {

namespace {

enum Column { Name, Correct, Wrong, Points, Possible, Percent, Grade, Time, Date, File, ColumnCount };

}  // namespace

void ReportTableModel::SetRecords(std::vector<overview::ReportRecord> records)
{
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const
{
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
        const bool figure = index.column() >= Correct && index.column() <= Grade;
        return QVariant::fromValue(Qt::Alignment(figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role == SortRole) {
        switch (index.column()) {
        case Correct: return r.correct;
        case Wrong: return r.wrong;
        case Points: return r.pointsEarned;
        case Possible: return r.pointsPossible;
        case Percent: return r.percent;
        case Grade: return r.grade;
        default: break;
        }
    } else if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
    case Name: return r.name;
    case Correct: return QString::number(r.correct);
    case Wrong: return QString::number(r.wrong);
    case Points: return r.pointsEarnedText;
    case Possible: return r.pointsPossibleText;
    case Percent: return r.percentText;
    case Grade: return QString::number(r.grade);
    case Time: return r.solvingTime;
    case Date: return r.DateAndTime();
    case File: return r.file;
    default: return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return overview::CsvHeader().value(section);
}

bool ReportSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant l = left.data(ReportTableModel::SortRole);
    const QVariant r = right.data(ReportTableModel::SortRole);
    if (left.column() == Name)
        return overview::CompareNames(l.toString(), r.toString()) < 0;
    if (l.typeId() == QMetaType::QString)
        return l.toString() < r.toString();
    return QVariant::compare(l, r) == QPartialOrdering::Less;
}

}  // namespace kvizomat::pregled
