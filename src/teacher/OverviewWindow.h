// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview window: choose a folder, and the reports in it are read
// on a worker thread while a progress bar shows how far it got and a button
// cancels; then the table, the average, the grade chart, the chart of the
// operations and the skipped files and copies show the class. A class, or
// only each pupil's latest attempt (at first, and as the teacher last chose),
// can be picked out; the figures, the charts and "Izvozi CSV" follow what the
// table shows. Exports are proposed outside the folders being read. With the
// class list, who has not handed in, and the grades for the online
// classroom; the errors the wrong answers match, tallied for the class. A row
// opens its pupil's page.
#pragma once

#include "reader/class/ClassList.h"
#include "reader/class/ReadClass.h"
#include "reader/worker/ReportReader.h"
#include "PupilPage.h"

#include <QFutureWatcher>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kvizomat::reader {
class ReadingCancel;
}

namespace kvizomat::teacher {

class GradeChart;
struct OverviewPage;
class OperationChart;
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
    // The school's grading scale (nullopt: the school set none); readings
    // from then on mark the reports graded under another.
    void SetSchoolScale(const std::optional<GradingScale>& scale) { schoolScale_ = scale; }
    bool IsReading() const;
    // Takes the class list from the file, and remembers it for the folders
    // being read; false (and the reason shown) when it is none.
    bool OpenClassList(const QString& file);

    // For the tests.
    QPushButton* FolderButton() const { return folderButton_; }
    QPushButton* ExportButton() const { return exportButton_; }
    QPushButton* PrintButton() const { return printButton_; }
    QPushButton* PdfButton() const { return pdfButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QProgressBar* Progress() const { return progress_; }
    QTableView* Table() const { return table_; }
    const ReportTableModel& Model() const { return *model_; }
    QLabel* SummaryLabel() const { return summary_; }
    GradeChart* Chart() const { return chart_; }
    OperationChart* Operations() const { return operations_; }
    QListWidget* SkippedList() const { return skippedList_; }
    QComboBox* ClassBox() const { return classBox_; }
    QCheckBox* LatestBox() const { return latestBox_; }
    const ReportSortProxy& Proxy() const { return *proxy_; }
    QPushButton* ClassListButton() const { return classListButton_; }
    QPushButton* GradesButton() const { return gradesButton_; }
    QListWidget* MissingList() const { return missingList_; }
    QListWidget* ErrorsList() const { return errorsList_; }
    // The pupil's page the last activated row opened; null before one.
    PupilPage* OpenedPupilPage() const { return pupilPage_; }

signals:
    void readingFinished();

private:
    void ChooseFolder();
    void CancelReading();
    void ExportCsv();
    void Print();
    void SavePdf();
    OverviewPage PageContent(const QString& madeWord) const;
    QString ExportFolder() const;
    void RememberExportFolder(const QString& savedFile);
    void EnableOutputs();
    void OpenPupil(const QModelIndex& index);
    void ChooseClassList();
    void ApplyClassList();
    void ExportGrades();
    void ShowReading();
    void SetReading(bool reading);
    void StopReading();
    void FillClassBox();
    void ApplyFilter();
    void ShowFigures();
    void WidenToFitColumns();

    OverviewDialogs& dialogs_;
    QStringList folders_;
    std::optional<GradingScale> schoolScale_;
    QFutureWatcher<reader::ClassReading> watcher_;
    std::shared_ptr<reader::ReadingCancel> cancel_;

    QPushButton* folderButton_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableView* table_ = nullptr;
    ReportTableModel* model_ = nullptr;
    ReportSortProxy* proxy_ = nullptr;
    GradeChart* chart_ = nullptr;
    OperationChart* operations_ = nullptr;
    QListWidget* skippedList_ = nullptr;
    QComboBox* classBox_ = nullptr;
    QCheckBox* latestBox_ = nullptr;
    QPushButton* classListButton_ = nullptr;
    QPushButton* gradesButton_ = nullptr;
    QListWidget* missingList_ = nullptr;
    QListWidget* errorsList_ = nullptr;
    // Cleared by Qt when the page closes (it deletes itself) or when the
    // window, its parent, deletes it: a slot on its destroyed() signal would
    // run while this window is half destroyed.
    QPointer<PupilPage> pupilPage_;
    std::optional<reader::ClassList> classList_;
    QString classListFile_;
    // Of the class list, those without a report, in list order.
    std::vector<reader::ClassListPupil> missing_;
    int copies_ = 0;
    int skipped_ = 0;
    int skippedFolders_ = 0;
    bool nothingFound_ = false;
};

}  // namespace kvizomat::teacher
