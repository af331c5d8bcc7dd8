// SPDX-License-Identifier: GPL-3.0-or-later
// One pupil's page: the attempts in date order, the share of points by
// operation over them (the class's chart, for one pupil), each wrong answer
// with the procedural error it matches, and the report of an attempt opened
// in the system's PDF viewer.
#pragma once

#include "reader/page/ReportRecord.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace kvizomat::teacher {

class OperationChart;
class OverviewDialogs;

class PupilPage final : public QDialog {
    Q_OBJECT
public:
    // attempts: the pupil's reports, in any order.
    PupilPage(OverviewDialogs& dialogs, std::vector<reader::ReportRecord> attempts, QWidget* parent = nullptr);

private:
    void OpenChosenReport();

    OverviewDialogs& dialogs_;
    std::vector<reader::ReportRecord> records_;
    QTableWidget* attempts_ = nullptr;
    OperationChart* chart_ = nullptr;
    QListWidget* wrong_ = nullptr;
    QPushButton* openButton_ = nullptr;
};

// The attempts in the order they were made; those whose date cannot be read
// first, in the order given.
void SortByDate(std::vector<reader::ReportRecord>& attempts);

}  // namespace kvizomat::teacher
