// SPDX-License-Identifier: GPL-3.0-or-later
// What a pupil meets with the keyboard and the partial-product boxes: the
// prompt that typing replaces, Enter on a focused button, and four partial
// products shown whole at once.
#include "support/WindowFixture.h"

#include <QScrollBar>
#include <QTextBlock>

#include <functional>
#include <vector>

namespace kvizomat::test {
namespace {

using WindowPupilTest = WindowTest;

TEST_F(WindowPupilTest, TypingReplacesThePrompt)
{
    // The actions call ui() when they run, not when the table is built, so they reach the form
    // that the loop has just made.
    struct Case {
        const char* when;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the window has just opened", [] {}},
        {"Tab brings the focus back",
         [this] {
             // The focus has to leave the name box before Shift+Tab can bring it back. A QLineEdit
             // selects its whole text when focus arrives by Tab or Shift+Tab.
             ui().btnStart->setFocus();
             QTest::keyClick(ui().btnStart, Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"Enter was refused", [this] { QTest::keyClick(ui().txtImePriimek, Qt::Key_Return); }},
        {"a click on Start was refused", [this] { QTest::mouseClick(ui().btnStart, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        MakeForm();
        form->activateWindow();
        // Window activation is asynchronous, and the focus checks below mean nothing until it has
        // happened.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        c.before();
        ASSERT_TRUE(ui().txtImePriimek->hasFocus());
        // The whole prompt must be selected, because typed keys replace the selection. With the
        // cursor merely placed in the box, the name would be added to the prompt.
        EXPECT_EQ(ui().txtImePriimek->selectedText().toStdString(), "vnesi !!!");
        QTest::keyClicks(ui().txtImePriimek, QStringLiteral("Bor Krajnc 4.b"));
        EXPECT_EQ(ui().txtImePriimek->text().toStdString(), "Bor Krajnc 4.b");
    }
}

TEST_F(WindowPupilTest, EnterPressesAFocusedButton)
{
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                         {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Case& k : keys) {
        SCOPED_TRACE(k.what);
        // The last step of a pass closes the window, so the second key needs a new one. Exit has
        // to stay last for the same reason.
        MakeForm();
        TypeName(QStringLiteral("bor krajnc 4.b"));
        ui().btnStart->setFocus();
        QTest::keyClick(ui().btnStart, k.key, k.modifiers);
        EXPECT_TRUE(ui().groupBox->isVisible()) << "Start";

        ui().btnOK->setFocus();
        QTest::keyClick(ui().btnOK, k.key, k.modifiers);
        EXPECT_EQ(dialogs.proposedNames.size(), 1u) << "Grade";
        // The recorded dialogs outlive the form. Without this, the second pass would count two
        // proposals where it expects one.
        dialogs.proposedNames.clear();

        ui().btnIzhod->setFocus();
        QTest::keyClick(ui().btnIzhod, k.key, k.modifiers);
        EXPECT_FALSE(form->isVisible()) << "Exit";
    }
}

// Where each line of a box stands in its viewport, drawn whole or not.
std::vector<QRect> LineRects(const AnswerBox* box)
{
    std::vector<QRect> rects;
    // A block is one line as typed, ended by Enter. The rectangle is that of a cursor at the
    // block's start, in viewport coordinates, so it can lie outside the visible part.
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        rects.push_back(box->cursorRect(cursor));
    }
    return rects;
}

TEST_F(WindowPupilTest, PartialProductsShowWholeAndSayWhenThereIsMore)
{
    StartByClick(QStringLiteral("ana"));
    const QFontMetrics digits(ui().mul12->font());
    struct Case {
        AnswerBox* box;
        QString typed;
        bool scrolls;
    };
    // The first two rows are real partial products: 89334 times 1, 2, 3 and 4, then 867 times 2, 3
    // and 4. The last row has one line more than mul12 can show, so its scroll bar must appear.
    const Case cases[] = {
        {ui().mul12, QStringLiteral("89334\n178668\n268002\n357336"), false},
        {ui().mul02, QStringLiteral("1734\n2601\n3468"), false},
        {ui().mul12, QStringLiteral("1\n2\n3\n4\n5"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        AnswerBox* box = c.box;
        box->setFocus();
        // Start leaves empty lines in these boxes, which would count as lines of the answer.
        box->clear();
        // Typed line by line, the cursor ending after the last.
        const QStringList lines = c.typed.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines[i]);
        }
        QApplication::processEvents();
        EXPECT_EQ(box->size(), QSize(177, 90));
        EXPECT_EQ(box->verticalScrollBar()->isVisible(), c.scrolls);
        // Once the box scrolls, some lines stand outside the viewport by design, so the checks
        // below would not hold.
        if (c.scrolls)
            continue;
        const QRect inside = box->viewport()->rect();
        const int inkHeight = digits.tightBoundingRect(QStringLiteral("0123456789")).height();
        // Starting at -1 makes the first line obey the same rule: the top of its digits must be at
        // 0 or lower, inside the viewport.
        int previousBaseline = -1;
        for (const QRect& line : LineRects(box)) {
            EXPECT_TRUE(inside.contains(line))
                << "line at " << line.y() << ".." << line.bottom() << " in a viewport " << inside.height() << " high";
            // The digits of one line stay clear of the line above.
            const int baseline = line.top() + digits.ascent();
            // Line rectangles may overlap a little in a tight box. What matters is that the top of
            // the digits, the baseline less their ink height, lies below the previous baseline.
            EXPECT_GT(baseline - inkHeight, previousBaseline);
            previousBaseline = baseline;
        }
    }
}

}  // namespace
}  // namespace kvizomat::test
