// SPDX-License-Identifier: GPL-3.0-or-later
// A running sheet with answers typed into it, a folder to save into, and the
// checks a save that goes wrong ends with: the folder holds only what it
// should, and the sheet still runs with every answer as typed.
#pragma once

#include "support/WindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace kvizomat::test {

class RunningSheetTest : public WindowTest {
protected:
    using TypedAnswer = std::pair<AnswerBox*, QString>;

    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // Every answer box, in sheet order, with what the pupil typed into it.
    std::vector<TypedAnswer> AnswerBoxes() const
    {
        const TForm1::Controls& c = ui();
        return {{c.add03, "5555"},       {c.add13, "612345"}, {c.sub03, "1234"},       {c.sub13, "98765"},
                {c.mul02, "12\n34\n56"}, {c.mul03, "99999"},  {c.mul12, "1\n2\n3\n4"}, {c.mul13, "123456789"},
                {c.div03, "12"},         {c.div04, "3"},      {c.div13, "345"},        {c.div14, "67"}};
    }

    // Starts the sheet of the current form and types the answers; the
    // checks below expect them back.
    void StartWithAnswers(std::vector<TypedAnswer> answers)
    {
        StartByClick(QStringLiteral("ana novak 5.a"));
        for (const auto& [box, text] : answers)
            box->setPlainText(text);
        typed_ = std::move(answers);
    }
    void StartWithEveryAnswer() { StartWithAnswers(AnswerBoxes()); }

    void Grade() { QTest::mouseClick(ui().btnOK, Qt::LeftButton); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    static QStringList Entries(const QString& dir)
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    // The sheet is still there with every answer as typed and a running
    // clock, and grading again works.
    void ExpectSheetKept()
    {
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(ui().btnOK->isVisible());
        EXPECT_TRUE(ui().btnOK->isEnabled());
        for (const auto& [box, text] : typed_)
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
    std::vector<TypedAnswer> typed_;
    int secondChoices_ = 0;
};

}  // namespace kvizomat::test
