// SPDX-License-Identifier: GPL-3.0-or-later
// What the overview window writes out of what it shows: the CSV, the grades
// for the online classroom, and the page saved as PDF or printed. Every file
// takes the same step: a free name proposed outside the folders being read,
// a new file written (never over another), what happened told, and its
// folder remembered for the next export.
#pragma once

#include "reader/class/ClassList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QMainWindow;

namespace kvizomat::teacher {

class GradeChart;
class OperationChart;
class OverviewDialogs;
struct OverviewPage;
class ReportSortProxy;
class ReportTableModel;

// What the window shows, as the exports take it.
struct ShownClass {
    QStringList folders;
    const ReportTableModel* model = nullptr;
    // The rows the filter lets through, in the order shown.
    const ReportSortProxy* rows = nullptr;
    // Nothing: every class; an empty text: the reports without one.
    std::optional<QString> chosenClass;
    bool latestOnly = true;
    QString summary;
    // Null when no class list is open.
    const reader::ClassList* classList = nullptr;
    // Of the class list, those of the class shown without a report, in list order.
    std::vector<reader::ClassListPupil> missing;
    const GradeChart* grades = nullptr;
    const OperationChart* operations = nullptr;
};

// The lines of "Niso oddali", in the window and on paper; the list is null
// when none is open.
QStringList MissingLines(const reader::ClassList* list, const std::vector<reader::ClassListPupil>& missing);

// The folder the teacher last saved an export into, else the teacher's
// documents, else home; never one of the folders being read (the folder the
// pupils save into) unless the teacher goes there in the dialog.
QString ExportFolder(const OverviewDialogs& dialogs, const QStringList& folders);

class OverviewExport {
public:
    // The window is the dialogs' parent, and its status bar says what was saved.
    OverviewExport(OverviewDialogs& dialogs, QMainWindow& window) : dialogs_(dialogs), window_(window) {}

    void Csv(const ShownClass& shown);
    // Each pupil's latest attempt of the class shown, by the class list.
    void Grades(const ShownClass& shown);
    void Pdf(const ShownClass& shown);
    void Print(const ShownClass& shown);

private:
    struct NewFile {
        QString suffix;  // "csv": added when the chosen name has none
        // Asks for the name, proposing one; an empty text when the teacher cancels.
        std::function<QString(const QString& proposed)> choose;
        // The file's bytes, made once a name is chosen; nothing when they
        // cannot be made, which cannotMake says.
        std::function<std::optional<QByteArray>()> bytes;
        QString cannotMake;
        QString notSaved;  // %1 the path, %2 the reason
        // The status bar's line, with the path as shown.
        std::function<QString(const QString& shownPath)> saved;
    };
    // True once the file is on disk.
    bool Save(const QStringList& folders, const NewFile& file);
    OverviewPage PageOf(const ShownClass& shown, const QString& madeWord) const;

    OverviewDialogs& dialogs_;
    QMainWindow& window_;
};

}  // namespace kvizomat::teacher
