// SPDX-License-Identifier: GPL-3.0-or-later
// The window at any display scale: it keeps its size and places in
// device-independent pixels and every text it shows fits its control. The
// test runs once as it is and once under QT_SCALE_FACTOR=2.
#include "support/WindowFixture.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QGroupBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kvizomat::test {
namespace {

class HighDpiTest : public WindowTest {
protected:
    // The scale the run was started with; the screen must really use it.
    static qreal RequestedScale()
    {
        bool ok = false;
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok ? scale : 1.0;
    }

    // The ink of a text in a widget's font: the stored label boxes are
    // tighter than the font's line height, so only the drawn pixels count.
    static QRect Ink(const QWidget* w, const QString& text) { return w->fontMetrics().tightBoundingRect(text); }
    static int TextWidth(const QWidget* w, const QString& text) { return Ink(w, text).width(); }
};

TEST_F(HighDpiTest, KeepsItsSizeInDeviceIndependentPixels)
{
    EXPECT_DOUBLE_EQ(form->devicePixelRatioF(), RequestedScale());
    EXPECT_EQ(form->size(), QSize(864, 645));
    StartByClick(QStringLiteral("ana"));
    EXPECT_EQ(form->size(), QSize(864, 645));
    EXPECT_EQ(ui().btnOK->size(), QSize(254, 48));
    EXPECT_EQ(ui().mul12->size(), QSize(177, 90));
}

TEST_F(HighDpiTest, EveryTextFitsItsControl)
{
    StartByClick(QStringLiteral("Ana Novak 5.a"));
    form->tmrTimer();

    for (QLabel* label : form->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + '"');
        EXPECT_LE(TextWidth(label, label->text()), label->contentsRect().width());
        EXPECT_LE(Ink(label, label->text()).height(), label->contentsRect().height());
    }
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_LE(TextWidth(button, button->text()), button->width() - 8);
    }
    for (QGroupBox* box : form->findChildren<QGroupBox*>()) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_LE(TextWidth(box, box->title()), box->width());
    }
    // The longest name the box shows in full without scrolling.
    QStyleOptionFrame option;
    option.initFrom(ui().txtImePriimek);
    const int nameRoom =
        ui().txtImePriimek->style()->subElementRect(QStyle::SE_LineEditContents, &option, ui().txtImePriimek).width();
    EXPECT_LE(TextWidth(ui().txtImePriimek, ui().txtImePriimek->text()), nameRoom);
}

// The longest answer a box takes, written in groups as pupils are taught:
// its limit's digits, "12 345 678" for eight.
QString LongestGroupedAnswer(int digits)
{
    QString text;
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            text += u' ';
        text += QChar(u'0' + (i + 1) % 10);
    }
    return text;
}

// Every answer box shows the longest answer it takes whole, in its own font:
// typed in, all of it is there and none of it is scrolled out of sight.
TEST_F(HighDpiTest, EveryAnswerBoxShowsItsLongestAnswerWhole)
{
    StartByClick(QStringLiteral("Ana Novak 5.a"));
    int boxes = 0;
    for (const auto& exercise : form->exerciseControls()) {
        for (AnswerBox* box : {exercise.result, exercise.remainder}) {
            if (!box)
                continue;
            ++boxes;
            const QString longest = LongestGroupedAnswer(box->maxLength());
            SCOPED_TRACE(box->objectName().toStdString() + " \"" + longest.toStdString() + '"');
            ASSERT_GT(box->maxLength(), 0);
            box->setFocus();
            QTest::keyClicks(box, longest);
            EXPECT_EQ(box->toPlainText(), longest);
            const qreal shown = box->viewport()->width() - 2 * box->document()->documentMargin() - box->cursorWidth();
            EXPECT_LE(box->fontMetrics().horizontalAdvance(longest), shown);
            EXPECT_LE(box->document()->documentLayout()->documentSize().width(), box->viewport()->width());
            EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
        }
    }
    EXPECT_EQ(boxes, 10);
}

// The sheet keeps its layout: every control of the exercise area, as Start
// places it, lies inside the area's client area and on no other.
TEST_F(HighDpiTest, TheExercisesNeitherOverlapNorLeaveTheArea)
{
    StartByClick(QStringLiteral("Ana Novak 5.a"));
    const QGroupBox* area = ui().groupBox;
    const QRect inside = area->rect();
    const QList<QWidget*> controls = area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GT(controls.size(), 30);
    for (const QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(inside.contains(control->geometry()))
            << control->x() << "," << control->y() << " " << control->width() << "x" << control->height();
        for (const QWidget* other : controls) {
            if (other != control && control->isVisible() && other->isVisible()) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry())) << other->objectName().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace kvizomat::test
