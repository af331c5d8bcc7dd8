// SPDX-License-Identifier: GPL-3.0-or-later
// The real save dialog, driven from inside its own event loop: a pupil can save
// but not delete or rename, Enter saves the proposed name in the folder it
// opened in, and its texts are Slovenian; and the school's "only there" dialog.
#include "SlovenianTranslations.h"
#include "UserDialogs.h"
#include "files/FileNames.h"
#include "support/QtPrinting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kvizomat::test {
namespace {

// Runs step once a modal widget of type T is up, from inside its loop; gives
// up after a few seconds when none comes.
template <typename T>
void WhenModal(std::function<void(T*)> step)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(10);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, step, started] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        const bool up = modal && modal->isVisible();
        if (!up && started->elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        if (up)
            step(modal);
    });
    poll->start();
}

// The listed entry of that name in the dialog's detail view, once listed.
QModelIndex Listed(QFileDialog* dialog, const QString& name)
{
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QModelIndex found;
    const bool listed = QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* model = tree->model();
            for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, tree->rootIndex());
                if (index.data().toString() == name) {
                    found = index;
                    return true;
                }
            }
            return false;
        },
        5000);
    return listed ? found : QModelIndex();
}

// What the dialog's Delete key does, once.
void PressDelete(QFileDialog* dialog)
{
    for (QShortcut* key : dialog->findChildren<QShortcut*>()) {
        if (key->key() == QKeySequence::Delete) {
            emit key->activated();
            return;
        }
    }
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence::Delete) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no Delete key in the dialog";
}

class SaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog keeps its view settings in the user's configuration;
        // the test's own go to a test location.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("4.b")));
        for (const QString& file : {QStringLiteral("Ana Novak 4.b.pdf"), QStringLiteral("4.b/Bor.pdf")}) {
            QFile f(folder.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    SaveQuestion Question(const QString& fileName) const
    {
        return {folder.path(), fileName, QStringLiteral("Datoteka PDF|*.pdf"), false};
    }

    QTemporaryDir folder;
    QtUserDialogs dialogs;
};

TEST_F(SaveDialogTest, FileListCannotDeleteRenameOrCreate)
{
    QStringList menuActions;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->findChild<QToolButton*>(QStringLiteral("detailModeButton"))->click();
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        for (const QString& name : {QStringLiteral("Ana Novak 4.b.pdf"), QStringLiteral("4.b")}) {
            const QModelIndex entry = Listed(dialog, name);
            if (!entry.isValid()) {
                ADD_FAILURE() << name.toStdString() << " is not listed";
                continue;
            }
            tree->setFocus();
            tree->setCurrentIndex(entry);
            // A pupil who presses Delete and then says yes to whatever comes.
            WhenModal<QMessageBox>([](QMessageBox* box) {
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
                else
                    box->reject();
            });
            // The Delete key, as the dialog binds it (the offscreen platform
            // routes no window shortcuts).
            PressDelete(dialog);
            QTest::qWait(100);
            // Renaming in place.
            QTest::keyClick(tree, Qt::Key_F2);
            for (const QLineEdit* editor : tree->viewport()->findChildren<QLineEdit*>())
                EXPECT_FALSE(editor->isVisible()) << name.toStdString() << " opened for renaming";
            QTest::keyClick(tree, Qt::Key_Escape);
        }
        // The context menu of a listed entry.
        const QModelIndex entry = Listed(dialog, QStringLiteral("4.b"));
        const QPoint at = tree->visualRect(entry).center();
        // The menu is a popup with a loop of its own.
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions())
                    if (action->isEnabled() && !action->isSeparator())
                        menuActions << action->text();
                menu->close();
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &click);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        EXPECT_FALSE(dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"))->isEnabled());
        dialog->reject();
    });
    EXPECT_EQ(dialogs.AskSaveFileName(Question(QStringLiteral("Ana Novak 4.b.pdf"))), std::nullopt);

    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Ana Novak 4.b.pdf"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("4.b/Bor.pdf"))));
    // What the menu still offers: showing hidden files, nothing that changes a file.
    EXPECT_EQ(menuActions.size(), 1) << menuActions.join(u", ").toStdString();
}

// Whatever a pupil's name holds, Enter saves one file of the proposed name
// in the folder the dialog opened in: never a path, a drive or a quoted list.
TEST_F(SaveDialogTest, EnterSavesTheProposedNameInTheFolderItOpenedIn)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Ana Novak 5.a", "Ana Novak 5.a.pdf"},
        {"5:a Ana Novak", "5-a Ana Novak.pdf"},
        {"C:\\x", "C--x.pdf"},
        {"Ana \"Mala\" Novak 5.a", "Ana -Mala- Novak 5.a.pdf"},
        {"../4.b/Bor", "-.-4.b-Bor.pdf"},
        {"~root", "~root.pdf"},
        {"*.pdf", "-.pdf.pdf"},
        {"Ana\tNovak", "Ana-Novak.pdf"},
        {"Žan Čeh 9.č", "Žan Čeh 9.č.pdf"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        QString shownFolder;
        QString shownName;
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            shownFolder = dialog->directory().absolutePath();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shownName = name->text();
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) {
                ADD_FAILURE() << c.typed << ": Enter did not save";
                dialog->reject();
            }
        });
        const std::optional<QString> chosen = dialogs.AskSaveFileName(Question(ProposedFileName(typed)));
        EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath()) << c.typed;
        EXPECT_EQ(shownName, QString::fromUtf8(c.saved)) << c.typed;
        EXPECT_EQ(chosen, std::make_optional(QDir(folder.path()).absoluteFilePath(QString::fromUtf8(c.saved))))
            << c.typed;
    }
}

// A name as long as a file system takes can be saved: the dialog's "Shrani"
// stays enabled.
TEST_F(SaveDialogTest, ALongNameCanBeSaved)
{
    bool saveEnabled = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            if (dialog->findChild<QDialogButtonBox*>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
                saveEnabled = button->isEnabled();
        dialog->reject();
    });
    dialogs.AskSaveFileName(Question(ProposedFileName(QStringLiteral("Ana Novak ").repeated(100) + u'č')));
    EXPECT_TRUE(saveEnabled);
}

// Where the school keeps every report in its class folder, the pupil only
// confirms the name; whatever is typed stays a name in that folder.
TEST_F(SaveDialogTest, OnlyThereTheNameIsConfirmedInTheSchoolsFolder)
{
    const QString classFolder = folder.filePath(QStringLiteral("4.b"));
    const struct {
        const char* typed;  // nothing: Enter on the proposal
        std::optional<QString> saved;
    } cases[] = {
        {nullptr, QDir(classFolder).filePath(QStringLiteral("Ana Novak 4.b.pdf"))},
        {"../../etc/x.pdf", QDir(classFolder).filePath(QStringLiteral("-.-..-etc-x.pdf"))},
        {"C:\\Ana.pdf", QDir(classFolder).filePath(QStringLiteral("C--Ana.pdf"))},
        {"   ", std::nullopt},  // nothing to save under: "Shrani" is off, Escape cancels
    };
    for (const auto& c : cases) {
        QString shownFolder;
        bool saveEnabled = true;
        WhenModal<QDialog>([&](QDialog* dialog) {
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text() == QDir::toNativeSeparators(classFolder))
                    shownFolder = label->text();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (c.typed) {
                name->selectAll();
                QTest::keyClicks(name, QString::fromUtf8(c.typed));
            }
            saveEnabled = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->isEnabled();
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible())
                QTest::keyClick(name, Qt::Key_Escape);
        });
        SaveQuestion question = Question(QStringLiteral("Ana Novak 4.b.pdf"));
        question.folder = classFolder;
        question.onlyThere = true;
        EXPECT_EQ(dialogs.AskSaveFileName(question), c.saved) << (c.typed ? c.typed : "Enter");
        EXPECT_EQ(shownFolder, QDir::toNativeSeparators(classFolder));
        EXPECT_EQ(saveEnabled, c.saved.has_value()) << (c.typed ? c.typed : "Enter");
    }
}

// Typing over the proposal replaces the name and keeps ".pdf", which the
// class overview looks for.
TEST_F(SaveDialogTest, SelectsTheNameWithoutItsExtension)
{
    QString selected;
    QString typedOver;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The selection is made once the dialog is up; wait for the loop to run.
        QTest::qWait(50);
        selected = name->selectedText();
        if (name->selectionStart() != 0)
            selected.prepend(u'@');  // a selection that does not start the name
        QTest::keyClicks(name, QStringLiteral("Bor Krajnc 4.b"));
        typedOver = name->text();
        dialog->reject();
    });
    dialogs.AskSaveFileName(Question(QStringLiteral("Ana Novak 4.b.pdf")));
    EXPECT_EQ(selected.toStdString(), "Ana Novak 4.b");
    EXPECT_EQ(typedOver.toStdString(), "Bor Krajnc 4.b.pdf");
}

TEST_F(SaveDialogTest, ListsFoldersInSlovenian)
{
    ASSERT_TRUE(InstallSlovenianTranslations(*QCoreApplication::instance()));
    QString folderKind;
    QStringList namesForScreenReaders;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->findChild<QToolButton*>(QStringLiteral("detailModeButton"))->click();
        const QModelIndex entry = Listed(dialog, QStringLiteral("4.b"));
        folderKind = entry.sibling(entry.row(), 2).data().toString();
        for (const QWidget* w : dialog->findChildren<QWidget*>())
            if (!w->accessibleName().isEmpty())
                namesForScreenReaders << w->accessibleName();
        dialog->reject();
    });
    dialogs.AskSaveFileName(Question(QStringLiteral("x.pdf")));
    // Qt names a folder as Windows Explorer does there ("File Folder").
#ifdef Q_OS_WIN
    EXPECT_EQ(folderKind.toStdString(), "Mapa z datotekami");
#else
    EXPECT_EQ(folderKind.toStdString(), "Mapa");
#endif
    for (const char* english : {"Files", "Sidebar", "List of places and bookmarks"})
        EXPECT_FALSE(namesForScreenReaders.contains(QLatin1String(english))) << english;
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive").toStdString(), "Pogon");
}

}  // namespace
}  // namespace kvizomat::test
