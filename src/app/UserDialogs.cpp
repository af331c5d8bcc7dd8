// SPDX-License-Identifier: GPL-3.0-or-later
// The production message box and save dialog: Qt's own, parented to the window.
#include "UserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace kvizomat {

void QtUserDialogs::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

std::optional<QString> QtUserDialogs::AskSaveFileName(const QString& proposedName,
                                                      const QString& filter)
{
    // "Description|*.ext" becomes Qt's "Description (*.ext)".
    const qsizetype bar = filter.indexOf(u'|');
    const QString qtFilter =
        bar < 0 ? filter : filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + u')';
    const QString start =
        lastFolder_.isEmpty() ? proposedName : QDir(lastFolder_).filePath(proposedName);
    QFileDialog dialog(parent_, QString(), start, qtFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Existing names are refused by the program itself, so the dialog asks
    // nothing. The file list is read-only: no Delete key, no "Delete",
    // "Rename" or "New Folder", so a pupil cannot remove other reports.
    // Qt's own dialog everywhere: the system's (Windows', a desktop's
    // portal) lets files be deleted and renamed and speaks the system's
    // language, not Slovenian.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::ReadOnly
                      | QFileDialog::DontUseNativeDialog);
    // The dialog selects the whole proposed name; a pupil typing over it
    // would lose ".pdf", and the class overview would not find the report.
    // Once the dialog is up, only the name before the extension is selected.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        const QString text = name->text();
        const qsizetype stem =
            text.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? text.size() - 4 : text.size();
        name->setSelection(0, static_cast<int>(stem));
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return std::nullopt;
    lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

}  // namespace kvizomat
