// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader and a keyboard-only pupil get from the window: a
// distinct Slovenian name for every control, labels heard as the numbers they
// show, answer boxes that tell their exercise, and an attempt from the name
// to the saved report without a mouse.
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace kvizomat::test {
namespace {

QString Accessible(QWidget* widget, QAccessible::Text what)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(what) : QStringLiteral("<no accessible interface>");
}

// The key sequence that a button's tooltip promises ("Bližnjica: Alt+Z").
QKeySequence PromisedShortcut(const QAbstractButton* button)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Bližnjica: (\\S+)")).match(button->toolTip());
    return m.hasMatch() ? QKeySequence::fromString(m.captured(1)) : QKeySequence();
}

void Press(QWidget* target, const QKeySequence& keys)
{
    ASSERT_EQ(keys.count(), 1);
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

class AccessibilityTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Every control the pupil reads or uses.
    std::vector<QWidget*> PupilControls() const
    {
        std::vector<QWidget*> controls;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                || qobject_cast<AnswerBox*>(w) || qobject_cast<QGroupBox*>(w))
                controls.push_back(w);
        }
        return controls;
    }
};

TEST_F(AccessibilityTest, EveryControlHasItsOwnSlovenianName)
{
    StartByClick(QStringLiteral("ana"));
    // Letters of the Slovenian alphabet only: no q, w, x, y, and no control
    // names such as "add03" leaking through.
    const QRegularExpression slovenian(QStringLiteral("^[A-PR-VZČŠŽa-pr-vzčšž][A-PR-VZČŠŽa-pr-vzčšž ,]*$"));
    std::map<QString, QString> owners;  // name, or a label's description -> control
    const std::vector<QWidget*> controls = PupilControls();
    ASSERT_GE(controls.size(), 46u);
    for (QWidget* w : controls) {
        // A label is heard as the text it shows; what it is, is its description.
        const bool label = qobject_cast<QLabel*>(w) != nullptr;
        const QString name = Accessible(w, label ? QAccessible::Description : QAccessible::Name);
        SCOPED_TRACE(w->objectName().toStdString() + ": " + name.toStdString());
        EXPECT_TRUE(slovenian.match(name).hasMatch());
        const auto [it, inserted] = owners.emplace(name, w->objectName());
        EXPECT_TRUE(inserted) << "the same name as " << it->second.toStdString();
    }

    const std::pair<QWidget*, const char*> expected[] = {
        {ui().add03, "Vsota prvega seštevanja"},
        {ui().mul12, "Delni zmnožki drugega množenja"},
        {ui().div04, "Ostanek prvega deljenja"},
        {ui().div13, "Količnik drugega deljenja"},
        {ui().txtImePriimek, "Ime, priimek in razred"},
        {ui().btnOK, "Zaključi in oceni"},
        {ui().btnIzhod, "Izhod"},
    };
    for (const auto& [widget, name] : expected)
        EXPECT_EQ(Accessible(widget, QAccessible::Name), QString::fromUtf8(name)) << widget->objectName().toStdString();
}

// Qt's bridge to the desktop's accessibility bus passes on a label's name
// and description, not a value: the number must be the name. A voice reads
// "x" as the letter and ":" as a colon, so the names say the signs in words;
// the labels on screen keep their signs.
TEST_F(AccessibilityTest, LabelsAreHeardInWordsAndDescribedByWhatTheyAre)
{
    StartByClick(QStringLiteral("ana"));
    const ExerciseCaptions shown = CaptionsOf(form->exercises());
    const struct {
        QLabel* label;
        const char* role;
        QString text;   // on screen
        QString heard;  // its accessible name
    } labels[] = {
        {ui().add01, "Prvi seštevanec prvega seštevanja", shown[0].first, shown[0].first},
        {ui().add12, "Drugi seštevanec drugega seštevanja", shown[1].second,
         QStringLiteral("plus ") + QString::number(form->exercises().add1.second)},
        {ui().sub02, "Odštevanec prvega odštevanja", shown[2].second,
         QStringLiteral("minus ") + QString::number(form->exercises().sub0.second)},
        {ui().mul11, "Faktorja drugega množenja", shown[5].first,
         QString::number(form->exercises().mul1.first) + QStringLiteral(" krat ")
             + QString::number(form->exercises().mul1.second)},
        {ui().div12, "Delitelj drugega deljenja", shown[7].second, shown[7].second},
        {ui().Label13, "Znak za deljenje prvega deljenja", QStringLiteral(":"), QStringLiteral("deljeno z")},
        {ui().Label17, "Napis ostanek drugega deljenja", QStringLiteral("ostanek"), QStringLiteral("ostanek")},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label->objectName().toStdString());
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(Accessible(l.label, QAccessible::Name), l.heard);
        EXPECT_EQ(Accessible(l.label, QAccessible::Description), QString::fromUtf8(l.role));
    }
}

// Tabbing through the boxes, the pupil hears each box's name and the
// exercise it belongs to, with the numbers and the signs in words; a new
// sheet tells the new ones.
TEST_F(AccessibilityTest, AnswerBoxesDescribeTheirExerciseInWords)
{
    StartByClick(QStringLiteral("ana"));
    for (int sheet = 0; sheet < 2; ++sheet) {
        if (sheet)  // Enter on a running sheet draws a new one
            QTest::keyClick(ui().txtImePriimek, Qt::Key_Return);
        const auto& c = ui();
        const ExerciseSet& set = form->exercises();
        const auto said = [](const Operands& o, const char* sign) {
            return QString::number(o.first) + QString::fromUtf8(sign) + QString::number(o.second);
        };
        const std::pair<QWidget*, QString> expected[] = {
            {c.add03, said(set.add0, " plus ")},      {c.add13, said(set.add1, " plus ")},
            {c.sub03, said(set.sub0, " minus ")},     {c.sub13, said(set.sub1, " minus ")},
            {c.mul02, said(set.mul0, " krat ")},      {c.mul03, said(set.mul0, " krat ")},
            {c.mul12, said(set.mul1, " krat ")},      {c.mul13, said(set.mul1, " krat ")},
            {c.div03, said(set.div0, " deljeno z ")}, {c.div04, said(set.div0, " deljeno z ")},
            {c.div13, said(set.div1, " deljeno z ")}, {c.div14, said(set.div1, " deljeno z ")},
        };
        SCOPED_TRACE(sheet);
        for (const auto& [box, exercise] : expected) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_EQ(Accessible(box, QAccessible::Description), exercise);
        }
        // The labels still show the exercise with its signs.
        EXPECT_EQ(c.mul01->text(), said(set.mul0, " x "));
    }
}

// A screen reader names the window by its spoken name and reads its title
// and status bar on request: the window is a window, the clock its status
// bar, heard as the time once the sheet runs. The caption keeps its spaced
// letters.
TEST_F(AccessibilityTest, WindowIsSpokenAsWordsAndTheClockIsItsStatusBar)
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name),
              QStringLiteral("Kvizomat – Osnovne računske operacije z naravnimi števili"));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Kvizomat - O S N O V N E  R A Č")));

    QAccessibleInterface* statusBar = QAccessible::queryAccessibleInterface(ui().lblTime);
    ASSERT_NE(statusBar, nullptr);
    EXPECT_EQ(statusBar->role(), QAccessible::StatusBar);
    EXPECT_EQ(statusBar->text(QAccessible::Name), QString()) << "no time before Start";
    EXPECT_FALSE(statusBar->state().invisible) << "a screen reader must find it once the sheet runs";
    StartByClick(QStringLiteral("ana"));
    EXPECT_EQ(statusBar->text(QAccessible::Name), ui().lblTime->text());
    EXPECT_EQ(statusBar->text(QAccessible::Description), QStringLiteral("Porabljeni čas"));
}

TEST_F(AccessibilityTest, TabSkippedButtonsTellTheirShortcutAndKeepTheirTexts)
{
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {ui().btnOK, "Zaključi in oceni"},
        {ui().btnIzhod, "Izhod"},
    };
    for (const auto& [button, text] : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->text(), QString::fromUtf8(text));
        EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus);
        const QKeySequence keys = PromisedShortcut(button);
        ASSERT_FALSE(keys.isEmpty()) << button->toolTip().toStdString();
        EXPECT_TRUE(Accessible(button, QAccessible::Description).contains(keys.toString(QKeySequence::NativeText)));
    }
}

TEST_F(AccessibilityTest, GradeShortcutActsOnlyWhileTheButtonCanBeClicked)
{
    const QKeySequence grade = PromisedShortcut(ui().btnOK);

    // Grading shows either the save dialog or a message; neither may appear
    // while the button cannot be clicked.
    const auto dialogsShown = [this] { return dialogs.proposedNames.size() + dialogs.messages.size(); };

    // Before Start the Grade button is hidden.
    Press(ui().txtImePriimek, grade);
    EXPECT_EQ(dialogsShown(), 0u);

    StartByClick(QStringLiteral("ana"));
    ui().btnOK->setEnabled(false);
    Press(ui().add03, grade);
    EXPECT_EQ(dialogsShown(), 0u);

    ui().btnOK->setEnabled(true);
    Press(ui().mul02, grade);  // also from a box where Enter starts a new line
    EXPECT_EQ(dialogs.proposedNames.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(form->isVisible()) << "the cancelled dialog keeps the sheet";
}

TEST_F(AccessibilityTest, ExitShortcutActsOnlyWhileTheButtonCanBeClicked)
{
    const QKeySequence exit = PromisedShortcut(ui().btnIzhod);
    ui().btnIzhod->setEnabled(false);
    Press(ui().txtImePriimek, exit);
    EXPECT_TRUE(form->isVisible());

    ui().btnIzhod->setEnabled(true);
    Press(ui().txtImePriimek, exit);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AccessibilityTest, WholeAttemptWithTheKeyboardAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    dialogs.saveAnswers.push_back(folder.filePath(QStringLiteral("ana.pdf")));

    ASSERT_EQ(QApplication::focusWidget(), ui().txtImePriimek);
    QWidget* focus = ui().txtImePriimek;
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, QStringLiteral("ana novak 5.a"));
    QTest::keyClick(focus, Qt::Key_Return);
    ASSERT_TRUE(ui().groupBox->isVisible());

    // Every answer box in Tab order gets a typed answer.
    std::vector<AnswerBox*> typedInto;
    for (int i = 0; i < 12; ++i) {
        auto* box = qobject_cast<AnswerBox*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << "Tab " << i << " left the answer boxes";
        QTest::keyClicks(box, QStringLiteral("1"));
        typedInto.push_back(box);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    for (AnswerBox* box : typedInto)
        EXPECT_TRUE(box->toPlainText().contains(u'1')) << box->objectName().toStdString();

    Press(QApplication::focusWidget(), PromisedShortcut(ui().btnOK));
    ASSERT_EQ(dialogs.proposedNames.size(), 1u);
    EXPECT_EQ(dialogs.proposedNames[0], QStringLiteral("Ana Novak 5.a.pdf"));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("ana.pdf"))).size() > 0);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace kvizomat::test
