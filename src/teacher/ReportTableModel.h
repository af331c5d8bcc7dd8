// SPDX-License-Identifier: GPL-3.0-or-later
// The pupils' reports as a table, and the proxy that sorts and filters it:
// names in Slovenian order, figures by value, dates by the instant they stand
// for; a class, and only the latest attempt of each pupil, on request.
#pragma once

#include "reader/class/RecordColumns.h"
#include "reader/page/ReportRecord.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

namespace kvizomat::teacher {

class ReportTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The columns shown are reader::ShownColumns(), in that order.
    static int ColumnOf(reader::ColumnId id) { return reader::ShownIndex(id); }

    // The role that sorts: the column's sort key, or its text.
    static constexpr int SortRole = Qt::UserRole;

    void SetRecords(std::vector<reader::ReportRecord> records);
    // Whether each record's pupil is on the class list; null: there is none.
    void MarkOnClassList(const std::vector<bool>* onList);
    const std::vector<reader::ReportRecord>& Records() const { return records_; }
    // Whether the record is its pupil's latest attempt.
    bool IsLatest(int row) const { return latest_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<reader::ReportRecord> records_;
    bool ownerShown_ = false;  // the Oddal column
    std::vector<bool> latest_;
};

class ReportSortProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Only the records of this class ("5.a"; an empty text: those without
    // one); nothing: every class.
    void SetClassFilter(const std::optional<QString>& className);
    // Only each pupil's latest attempt.
    void SetLatestOnly(bool latestOnly);
    // Whether the source row is of the class chosen (every row when none is).
    bool InChosenClass(int sourceRow) const;

    // The records shown, in the order shown.
    std::vector<const reader::ReportRecord*> VisibleRecords() const;
    const reader::ReportRecord& RecordAt(const QModelIndex& proxyIndex) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const ReportTableModel& Source() const;

    std::optional<QString> className_;
    bool latestOnly_ = false;
};

}  // namespace kvizomat::teacher
