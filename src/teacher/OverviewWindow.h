// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview window, its widgets in OverviewWindow.ui: choose a
// folder, and the reports in it are read in the background
// (BackgroundReading) while a progress bar shows how far it got and a button
// cancels; then the table, the average, the grade chart, the chart of the
// operations and the skipped files and copies show the class. A class, or
// only each pupil's latest attempt (at first, and as the teacher last
// chose), can be picked out; the figures, the charts and the exports
// (OverviewExport) follow what the table shows. With the class list, who has
// not handed in, and the grades for the online classroom; the errors the
// wrong answers match, tallied for the class. A row opens its pupil's page.
#pragma once

#include "reader/class/ClassList.h"
#include "reader/class/ReadClass.h"
#include "BackgroundReading.h"
#include "OverviewExport.h"
#include "PupilPage.h"
#include "ui_OverviewWindow.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class QModelIndex;

namespace kvizomat::reader {
struct ClassStats;
}

namespace kvizomat::teacher {

class OverviewDialogs;
class ReportSortProxy;
class ReportTableModel;

class OverviewWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit OverviewWindow(OverviewDialogs& dialogs, QWidget* parent = nullptr);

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

signals:
    void readingFinished();

private:
    void SetUpTable();
    void SetUpCommands();
    void Connect();
    void ChooseFolder();
    ShownClass Shown() const;
    std::vector<reader::ClassListPupil> MissingOfChosenClass() const;
    void EnableOutputs();
    void OpenPupil(const QModelIndex& index);
    void ChooseClassList();
    void ApplyClassList();
    void TakeRememberedClassList(const QStringList& folders);
    void ShowReading();
    void ListSkipped(const reader::ClassReading& reading);
    void SetReading(bool reading);
    void FillClassBox();
    void ApplyFilter();
    void ShowFigures();
    QString SummaryText(const reader::ClassStats& stats, const std::vector<const reader::ReportRecord*>& shown) const;
    void WidenToFitColumns();

    OverviewDialogs& dialogs_;
    Ui::OverviewWindow ui;
    OverviewExport exports_;
    QStringList folders_;
    std::optional<GradingScale> schoolScale_;
    BackgroundReading reading_;

    ReportTableModel* model_ = nullptr;
    ReportSortProxy* proxy_ = nullptr;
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
