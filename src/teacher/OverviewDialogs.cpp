// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's own dialogs, in Slovenian through Qt's translations.
#include "OverviewDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#ifdef KVIZOMAT_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#endif
#include <QMessageBox>

namespace kvizomat::teacher {

namespace {

// The teacher's own file, in the user's configuration folder
// (~/.config/kvizomat/kvizomat-pregled.conf; on Windows the user's registry).
QSettings TeachersSettings()
{
    // QSettings cannot be copied or moved, so it has to be built in the return statement itself; a
    // named local returned from here would not compile.
    return QSettings(QSettings::UserScope, QStringLiteral("kvizomat"), QStringLiteral("kvizomat-pregled"));
}

}  // namespace

QVariant QtOverviewDialogs::Remembered(const QString& key) const
{
    // Needs a name, unlike in Remember, because the fallbacks must be switched off before the
    // value is read.
    QSettings settings = TeachersSettings();
    // Only what the teacher chose: nothing from the machine-wide scope.
    settings.setFallbacksEnabled(false);
    return settings.value(key);
}

void QtOverviewDialogs::Remember(const QString& key, const QVariant& value)
{
    // The temporary is destroyed at the end of this statement, and its destructor writes the
    // change to storage.
    TeachersSettings().setValue(key, value);
}

QString QtOverviewDialogs::DocumentsFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QDateTime QtOverviewDialogs::Now() const
{
    return QDateTime::currentDateTime();
}

QString QtOverviewDialogs::ChooseFolder(QWidget* parent, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Izberite mapo s poročili"), startFolder);
}

QString QtOverviewDialogs::ChooseClassListFile(QWidget* parent, const QString& startFolder)
{
    // Two semicolons separate the filters; the second lets the teacher pick a list with any other
    // ending.
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Izberite seznam razreda"), startFolder,
                                        QStringLiteral("Seznam razreda (*.txt *.csv);;Vse datoteke (*)"));
}

// Asks two questions, first what to export and then where to. Cancelling either gives nullopt, so
// a result always has a path.
std::optional<OverviewDialogs::GradesFile> QtOverviewDialogs::ChooseGradesFile(QWidget* parent, const QString& proposed)
{
    // The order matters: index 0 is preselected below, and choices[1] is compared at the end to
    // set grades.
    const QStringList choices{QStringLiteral("odstotek"), QStringLiteral("oceno (1 do 5)")};
    bool ok = false;
    // The false makes the list not editable, so the answer is one of the two choices word for
    // word.
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Izvozi za spletno učilnico"),
                                                 QStringLiteral("Kaj naj spletna učilnica dobi kot oceno?"), choices, 0,
                                                 false, &ok);
    // Only ok tells a cancel, since getItem returns a text then too.
    if (!ok)
        return std::nullopt;
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Izvozi za spletno učilnico"), proposed,
                                                      QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return std::nullopt;
    return GradesFile{path, chosen == choices[1]};
}

QString QtOverviewDialogs::ChooseCsvFile(QWidget* parent, const QString& proposed)
{
    // The file is never replaced; the writer says so when the name is taken,
    // so the dialog must not offer to replace it first.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Izvozi CSV"), proposed,
                                        QStringLiteral("Datoteka CSV (*.csv)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtOverviewDialogs::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QStringLiteral("Kvizomat – pregled razreda"), text);
}

bool QtOverviewDialogs::OpenReport(const QString& path)
{
    // The path is made absolute first, as a file URL needs one. fromLocalFile also takes care of
    // characters such as # and ?, which would otherwise split the URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QString QtOverviewDialogs::ChoosePdfFile(QWidget* parent, const QString& proposed)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Shrani pregled kot PDF"), proposed,
                                        QStringLiteral("Datoteka PDF (*.pdf)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

#ifdef KVIZOMAT_PRINTING
// Which pair of CanPrint and Print exists is settled when the program is built, so the answer
// cannot change while it runs.
bool QtOverviewDialogs::CanPrint() const
{
    return true;
}

bool QtOverviewDialogs::Print(QWidget* parent, const PaintPages& paint)
{
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after it.
    // HighResolution takes the printer's own resolution, so the painting callback must measure by
    // the device it is given.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Natisni pregled razreda"));
    // A cancel returns true, since false is kept for a printing that failed.
    if (dialog.exec() != QDialog::Accepted)
        return true;
    return paint(printer);
}
#else
// A build without Qt's print support (a trimmed Qt) saves PDFs only.
bool QtOverviewDialogs::CanPrint() const
{
    return false;
}

// Nothing is painted, and the callback is not called.
bool QtOverviewDialogs::Print(QWidget*, const PaintPages&)
{
    return false;
}
#endif

}  // namespace kvizomat::teacher
