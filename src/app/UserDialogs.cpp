// SPDX-License-Identifier: GPL-3.0-or-later
// The production message box and save dialog: Qt's own, parented to the window.
#include "UserDialogs.h"

#include "files/FileNames.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvizomat {

void QtUserDialogs::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent_);
    box.exec();
}

namespace {

// Selects the name without its extension once the field shows it: a pupil
// typing over it keeps ".pdf", and the class overview finds the report.
void SelectStem(QLineEdit* name)
{
    const QString text = name->text();
    const qsizetype stem = text.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? text.size() - 4 : text.size();
    name->setSelection(0, static_cast<int>(stem));
}

}  // namespace

std::optional<QString> QtUserDialogs::AskSaveFileName(const SaveQuestion& question)
{
    if (question.onlyThere)
        return ConfirmNameInFolder(question);
    // "Description|*.ext" becomes Qt's "Description (*.ext)".
    const qsizetype bar = question.filter.indexOf(u'|');
    const QString qtFilter = bar < 0 ? question.filter
                                     : question.filter.left(bar) + QStringLiteral(" (") + question.filter.mid(bar + 1)
                                           + u')';
    // The folder and the name go in apart: a name is never read as a path,
    // a drive or a list of names, whatever it holds.
    QFileDialog dialog(parent_, QString(), question.folder, qtFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Existing names are refused by the program itself, so the dialog asks
    // nothing. The file list is read-only: no Delete key, no "Delete",
    // "Rename" or "New Folder", so a pupil cannot remove other reports.
    // Qt's own dialog everywhere: the system's (Windows', a desktop's
    // portal) lets files be deleted and renamed and speaks the system's
    // language, not Slovenian.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(question.folder);
    dialog.selectFile(question.fileName);
    // The dialog selects the whole proposed name; once it is up, only the
    // name before the extension is.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            SelectStem(name);
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> QtUserDialogs::ConfirmNameInFolder(const SaveQuestion& question)
{
    QDialog dialog(parent_);
    dialog.setWindowTitle(QStringLiteral("Shrani poročilo"));
    auto* where = new QLabel(QStringLiteral("Poročilo bo shranjeno v mapo:"), &dialog);
    auto* folder = new QLabel(QDir::toNativeSeparators(question.folder), &dialog);
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    folder->setAccessibleName(QStringLiteral("Mapa za poročila"));
    auto* nameLabel = new QLabel(QStringLiteral("&Ime datoteke:"), &dialog);
    auto* name = new QLineEdit(question.fileName, &dialog);
    name->setObjectName(QStringLiteral("fileNameEdit"));
    name->setAccessibleName(QStringLiteral("Ime datoteke"));
    nameLabel->setBuddy(name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    save->setText(QStringLiteral("&Shrani"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Prekliči"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Nothing left of a name once it is made safe: nothing to save under.
    const auto update = [name, save] { save->setEnabled(!SafeFileName(name->text()).isEmpty()); };
    QObject::connect(name, &QLineEdit::textChanged, &dialog, update);
    update();

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(where);
    layout->addWidget(folder);
    layout->addSpacing(8);
    layout->addWidget(nameLabel);
    layout->addWidget(name);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(480);
    name->setFocus();
    SelectStem(name);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Whatever is typed stays a name in this folder.
    return QDir(question.folder).filePath(SafeFileName(name->text()));
}

}  // namespace kvizomat
