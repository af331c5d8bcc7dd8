// SPDX-License-Identifier: GPL-3.0-or-later
// A running sheet with an answer in every box, a folder to save into, and the
// checks every robustness case ends with: the folder holds only what it
// should, and the sheet still runs with every answer as typed.
#pragma once

#include "app/WindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

namespace kvizomat::test {

class RunningSheetTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // Every answer box, in sheet order, with what the pupil typed into it.
    std::vector<std::pair<MemoBox*, QString>> AnswerBoxes() const
    {
        const TForm1::Controls& c = ui();
        return {{c.add03, "5555"},   {c.add13, "612345"}, {c.sub03, "1234"},    {c.sub13, "98765"},
                {c.mul02, "12\n34\n56"}, {c.mul03, "99999"}, {c.mul12, "1\n2\n3\n4"}, {c.mul13, "123456789"},
                {c.div03, "12"},     {c.div04, "3"},      {c.div13, "345"},     {c.div14, "67"}};
    }

    void StartWithEveryAnswer()
    {
        StartByClick(QStringLiteral("ana novak 5.a"));
        for (const auto& [box, text] : AnswerBoxes())
            box->setPlainText(text);
    }

    void Grade() { QTest::mouseClick(ui().btnOK, Qt::LeftButton); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    static QStringList Entries(const QString& dir)
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                   QDir::Name);
    }

    // The sheet is still there with every answer and a running clock, and
    // grading again works.
    void ExpectSheetKeptWithEveryAnswer()
    {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(ui().btnOK->isVisible());
        EXPECT_TRUE(ui().btnOK->isEnabled());
        for (const auto& [box, text] : AnswerBoxes())
            EXPECT_EQ(box->toPlainText(), text) << box->objectName().toStdString();
        const QString before = ui().lblTime->text();
        clock.ms += 5000;
        form->tmrTimer();
        EXPECT_NE(ui().lblTime->text(), before) << "the clock stopped";
    }

    // After a failed save the pupil picks another name and the report is written.
    void ExpectASecondChoiceSaves()
    {
        const QString elsewhere = Path(QStringLiteral("drugic-%1.pdf").arg(++secondChoices_));
        dialogs.saveAnswers.push_back(elsewhere);
        dialogs.messages.clear();
        Grade();
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(QFileInfo(elsewhere).isFile());
        EXPECT_FALSE(form->isVisible());
    }

    QTemporaryDir folder;

private:
    int secondChoices_ = 0;
};

}  // namespace kvizomat::test
