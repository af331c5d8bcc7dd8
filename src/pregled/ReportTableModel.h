// SPDX-License-Identifier: GPL-3.0-or-later
// The pupils' reports as a table with the CSV's columns, and the proxy that
// sorts it: names in Slovenian order, figures by value.
#pragma once

#include "ReportRecord.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

namespace kvizomat::pregled {

class ReportTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The role that sorts: a number for the figures, the text otherwise.
    static constexpr int SortRole = Qt::UserRole;

    void SetRecords(std::vector<overview::ReportRecord> records);
    const std::vector<overview::ReportRecord>& Records() const { return records_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<overview::ReportRecord> records_;
};

class ReportSortProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace kvizomat::pregled
