// SPDX-License-Identifier: GPL-3.0-or-later
// What a pupil can put into the window that nobody planned for: huge pastes,
// emoji and right-to-left scripts, an overfilled eight-character box and a
// name of ten thousand characters. The window keeps working, grading and
// saving succeed, and the saved report is still a single page.
#include "PdfReadBack.h"
#include "support/QtPrinting.h"
#include "support/RunningSheetFixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>


namespace kvizomat::test {
namespace {

const QString kEmoji = QString::fromUtf8("😀👍🏽");
const QString kHebrew = QString::fromUtf8("שלום");
const QString kArabic = QString::fromUtf8("مرحبا");

ReadBack ReadPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ReadPdfBytes(file.readAll()) : ReadBack{};
}

class BadInputTest : public RunningSheetTest {
protected:
    void Paste(QWidget* box, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keySequence(box, QKeySequence::Paste);
    }

    // Grades once with the dialog cancelled (the sheet must stay as it is),
    // then saves and reads the report back.
    ReadBack GradeAndSave()
    {
        Grade();
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->scoreTally().CorrectCount + form->scoreTally().WrongCount, 8);
        const QString report = Path(QStringLiteral("porocilo-%1.pdf").arg(++reports_));
        dialogs.saveAnswers.push_back(report);
        Grade();
        EXPECT_TRUE(dialogs.messages.empty()) << (dialogs.messages.empty() ? "" : dialogs.messages[0].toStdString());
        EXPECT_FALSE(form->isVisible()) << "a saved report ends the program";
        const ReadBack back = ReadPdf(report);
        EXPECT_EQ(back.pages, 1);
        return back;
    }

private:
    int reports_ = 0;
};

// Partial-product boxes take any amount of text; it is graded line by line
// and repeated on a "Postopek" line that keeps to its column.
TEST_F(BadInputTest, HugePastesIntoAPartialProductBox)
{
    struct Case {
        const char* what;
        QString pasted;
    };
    const Case cases[] = {
        {"100,000 characters on one line", QString(100000, u'7')},
        {"10,000 lines", QStringLiteral("123\n").repeated(10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeForm();
        StartByClick(QStringLiteral("ana novak 5.a"));
        Paste(ui().mul02, c.pasted);
        // Pasted before the empty lines the box offers, which stay behind it.
        EXPECT_TRUE(ui().mul02->toPlainText().startsWith(c.pasted));
        const ReadBack back = GradeAndSave();
        // "Postopek:" on its own line, then the paste over the next two,
        // cut with "..." at the column's edge.
        EXPECT_TRUE(back.text.contains(QStringLiteral("Postopek:")));
        EXPECT_TRUE(back.text.contains(c.pasted.left(40).simplified().left(20)));
        EXPECT_TRUE(back.text.contains(QStringLiteral("...")));
        EXPECT_TRUE(back.text.contains(QStringLiteral("Ocena: ")));
        EXPECT_TRUE(back.text.contains(QStringLiteral("Kriterij ocenjevanja")));
    }
}

// An eight-character box keeps the first eight characters of a paste; a
// pasted line break survives the paste, and the first line is what counts.
TEST_F(BadInputTest, OverfilledEightCharacterBox)
{
    struct Case {
        const char* what;
        QString pasted;
        QString kept;
        QString shownAnswer;  // in the report's verdict line
    };
    const Case cases[] = {
        {"twelve digits", "123456789012", "12345678", "Odgovor 12345678 "},
        {"a line break inside", "42\n4242424242", "42\n42424", "Odgovor 42 "},
        {"emoji over the limit", "1234567" + kEmoji, "1234567", "Odgovor 1234567 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeForm();
        StartByClick(QStringLiteral("ana novak 5.a"));
        Paste(ui().add03, c.pasted);
        EXPECT_EQ(ui().add03->toPlainText(), c.kept);
        const ReadBack back = GradeAndSave();
        EXPECT_TRUE(back.text.contains(c.shownAnswer)) << back.text.left(400).toStdString();
    }
}

// Scripts the report's fonts cannot write come out as "?" in the report;
// nothing else about the run changes.
TEST_F(BadInputTest, EmojiAndRightToLeftTextEverywhere)
{
    const QString hebrew = kHebrew.left(3);
    const QString foreign = QString::fromUtf8("😀") + hebrew;  // 2 + 3 UTF-16 units: fits every box
    StartByClick(QStringLiteral("ana ") + kArabic + u' ' + kEmoji);
    for (const auto& [box, text] : AnswerBoxes())
        Paste(box, foreign);
    // The partial-product boxes keep their offered empty lines behind the paste.
    for (const auto& [box, text] : AnswerBoxes())
        EXPECT_EQ(box->toPlainText().section(u'\n', 0, 0), foreign) << box->objectName().toStdString();
    const QString name = ui().txtImePriimek->text();
    EXPECT_EQ(name, QStringLiteral("Ana ") + kArabic + u' ' + kEmoji);

    const ReadBack back = GradeAndSave();
    ASSERT_EQ(dialogs.proposedNames.size(), 2u);
    EXPECT_EQ(dialogs.proposedNames[1], name + QStringLiteral(".pdf"));
    EXPECT_TRUE(back.text.contains(QStringLiteral("Ana ?????"))) << back.text.left(300).toStdString();
    EXPECT_TRUE(back.text.contains(QStringLiteral("Pravilnih: 0")));
    // The partial products are repeated as typed, each unwritable unit a "?".
    EXPECT_TRUE(back.text.contains(QStringLiteral("Postopek: ????")));
    EXPECT_FALSE(back.text.contains(hebrew));
}

// A name of ten thousand characters: the proposed file name is too long for
// the file system, which the pupil is told; a shorter name then saves a
// one-page report whose name line simply runs off the page.
TEST_F(BadInputTest, ANameOfTenThousandCharacters)
{
    const QString name = QStringLiteral("ana ") + QStringLiteral("novak").repeated(1998) + QStringLiteral(" 5.a  ");
    ASSERT_EQ(name.size(), 10000);
    StartByClick(name);
    ASSERT_TRUE(ui().groupBox->isVisible());
    EXPECT_EQ(ui().txtImePriimek->text(), CapitalizeName(name));

    // Accepting the proposal as it stands.
    dialogs.saveAnswers.push_back(Path(ui().txtImePriimek->text() + QStringLiteral(".pdf")));
    Grade();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(Entries(folder.path()).isEmpty());
    EXPECT_TRUE(form->isVisible());
    dialogs.messages.clear();

    const ReadBack back = GradeAndSave();
    EXPECT_TRUE(back.text.contains(QStringLiteral("Ana Novaknovaknovak")));
    EXPECT_TRUE(back.text.contains(QStringLiteral("Ocena: ")));
}

// A name box holding a path proposes a file name, not a folder two levels
// up; the report still carries the name as typed.
TEST_F(BadInputTest, APathInTheNameBoxProposesAName)
{
    StartByClick(QStringLiteral("../../Ana Novak"));
    const QString typed = ui().txtImePriimek->text();
    dialogs.saveAnswers.push_back(Path(QStringLiteral("ana.pdf")));
    Grade();
    ASSERT_EQ(dialogs.proposedNames.size(), 1u);
    EXPECT_FALSE(dialogs.proposedNames[0].contains(u'/')) << dialogs.proposedNames[0].toStdString();
    EXPECT_EQ(dialogs.proposedNames[0], QStringLiteral("-.-..-ana Novak.pdf"));
    EXPECT_TRUE(ReadPdf(Path(QStringLiteral("ana.pdf"))).text.contains(typed));
}

}  // namespace
}  // namespace kvizomat::test
