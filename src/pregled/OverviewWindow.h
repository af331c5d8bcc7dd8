// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview window: choose a folder, and the reports in it are read
// on a worker thread while a progress bar shows how far it got and a button
// cancels; then the table, the average, the grade chart and the skipped
// files show the class, and "Izvozi CSV" saves the table.
#pragma once

#include "ReportReader.h"

#include <QFutureWatcher>
#include <QMainWindow>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kvizomat::overview {
class ReadingCancel;
}

namespace kvizomat::pregled {

class GradeChart;
class OverviewDialogs;
class ReportSortProxy;
class ReportTableModel;

class OverviewWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit OverviewWindow(OverviewDialogs& dialogs, QWidget* parent = nullptr);
    ~OverviewWindow() override;

    // Starts reading the folders, replacing what is shown; a reading still
    // going is cancelled first.
    void ReadFolders(const QStringList& folders);
    bool IsReading() const;

    // For the tests.
    QPushButton* FolderButton() const { return folderButton_; }
    QPushButton* ExportButton() const { return exportButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QProgressBar* Progress() const { return progress_; }
    QTableView* Table() const { return table_; }
    const ReportTableModel& Model() const { return *model_; }
    QLabel* SummaryLabel() const { return summary_; }
    GradeChart* Chart() const { return chart_; }
    QListWidget* SkippedList() const { return skippedList_; }

signals:
    void readingFinished();

private:
    void ChooseFolder();
    void CancelReading();
    void ExportCsv();
    void ShowReading();
    void SetReading(bool reading);
    void StopReading();

    OverviewDialogs& dialogs_;
    QStringList folders_;
    QFutureWatcher<overview::ClassReading> watcher_;
    std::shared_ptr<overview::ReadingCancel> cancel_;

    QPushButton* folderButton_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableView* table_ = nullptr;
    ReportTableModel* model_ = nullptr;
    ReportSortProxy* proxy_ = nullptr;
    GradeChart* chart_ = nullptr;
    QListWidget* skippedList_ = nullptr;
};

}  // namespace kvizomat::pregled
