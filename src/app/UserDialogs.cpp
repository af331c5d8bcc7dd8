// The production message box and save dialog: Qt's own, parented to the window.
#include "UserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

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
    // Existing names are refused by the program itself, so the dialog asks nothing.
    const QString chosen = QFileDialog::getSaveFileName(parent_, QString(), proposedName, qtFilter,
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

}  // namespace kvizomat
