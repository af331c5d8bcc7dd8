// SPDX-License-Identifier: GPL-3.0-or-later
// "Zaključi in oceni" driven through the window with the save dialog
// answered: cancel, an existing name, failed writes and a successful save.
#include "support/RunningSheetFixture.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

namespace kvizomat::test {
namespace {

// Two answers only: the boxes left empty are graded too.
class WindowReportTest : public RunningSheetTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since starting the sheet needs its form.
        RunningSheetTest::SetUp();
        StartWithTwoAnswers();
    }

    // Kept apart from SetUp because a test that makes another form has to start and fill that one
    // too.
    void StartWithTwoAnswers()
    {
        StartWithAnswers({{ui().add03, QStringLiteral("123")}, {ui().div04, QStringLiteral("7")}});
    }
    QStringList FolderEntries() const { return Entries(folder.path()); }
};

TEST_F(WindowReportTest, CancelKeepsTheSheetAndWritesNothing)
{
    Grade();
    // No answer is queued for the save dialog, which stands for the pupil pressing Cancel. The
    // count is asserted because the next lines index the lists.
    ASSERT_EQ(dialogs.proposedNames.size(), 1u);
    EXPECT_EQ(dialogs.proposedNames[0], QStringLiteral("Ana Novak 5.a.pdf"));
    EXPECT_EQ(dialogs.filters[0], QStringLiteral("Datoteka PDF|*.pdf"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(FolderEntries().isEmpty());
    // Two exercises of each of the four kinds make 8. The tally is filled although the save was
    // cancelled, and the empty boxes are counted in it.
    EXPECT_EQ(form->scoreTally().CorrectCount + form->scoreTally().WrongCount, 8);
    ExpectSheetKept();
}

TEST_F(WindowReportTest, AnExistingFileIsRefusedAndLeftAlone)
{
    QFile existing(Path("ana.pdf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    // Closing flushes the bytes to disk before the form meets the file, and lets the same object
    // be opened again for reading below.
    existing.close();

    dialogs.saveAnswers.push_back(Path("ana.pdf"));
    Grade();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], QString::fromUtf8("Datoteka s tem imenom že obstaja! Prosim, določite drugo ime."));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    EXPECT_EQ(FolderEntries(), QStringList{"ana.pdf"});
    ExpectSheetKept();

    // A second press opens the dialog again with the same proposal.
    Grade();
    ASSERT_EQ(dialogs.proposedNames.size(), 2u);
    EXPECT_EQ(dialogs.proposedNames[1], dialogs.proposedNames[0]);
}

TEST_F(WindowReportTest, FailedWritesShowTheReasonAndKeepTheSheet)
{
    struct Case {
        const char* what;
        QString chosen;
        // Left empty, the case runs on the form already there with its usual writer. A value calls
        // for a new form built around it.
        std::optional<DeviceWriter> failingWriter;
    };
    DeviceWriter syncFails;
    // Just this step is replaced, so the report's bytes are written as usual before the failure.
    // errno is set as a failing system call would leave it.
    syncFails.syncData = [](QFileDevice&) {
        errno = EIO;
        return false;
    };
    DeviceWriter folderSyncFails;
    folderSyncFails.syncFolder = [](const QString&) {
        errno = EIO;
        return false;
    };
    // This folder takes the name chosen in the first case and stays through the others, so it is
    // the one entry expected after every failure.
    ASSERT_TRUE(QDir(folder.path()).mkdir("a folder.pdf"));
    const Case cases[] = {
        {"a folder of that name", Path("a folder.pdf"), {}},
        {"a missing folder", Path("no such folder/ana.pdf"), {}},
        {"the disk fills up", Path("ana.pdf"), DeviceWriter([](QIODevice& device, const QByteArray& data) -> qint64 {
             // Half the data really reaches the file before -1 reports the failure: of 1000 bytes,
             // 500 would be there. The form therefore has a partial file to remove.
             device.write(data.left(data.size() / 2));
             return -1;
         })},
        {"the data does not reach the disk", Path("ana.pdf"), syncFails},
        {"the folder's entry does not reach the disk", Path("ana.pdf"), folderSyncFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failingWriter) {
            // The writer is handed over when the form is made, so it cannot be changed on a
            // running sheet. The new form starts without answers and gets the same two again.
            MakeForm(*c.failingWriter);
            StartWithTwoAnswers();
        }
        dialogs.messages.clear();
        dialogs.saveAnswers.push_back(c.chosen);
        Grade();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The wording depends on the failure and the system, so the test asks just for some text.
        EXPECT_FALSE(dialogs.messages[0].isEmpty());
        EXPECT_EQ(FolderEntries(), QStringList{"a folder.pdf"}) << "no partial file may be left";
        ExpectSheetKept();
    }
}

TEST_F(WindowReportTest, ASuccessfulSaveWritesTheWholeReportAndCloses)
{
    // A name typed without ".pdf" is written as it stands.
    dialogs.saveAnswers.push_back(Path("porocilo"));
    Grade();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form->isVisible());
    QFile saved(Path("porocilo"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // A PDF begins with this signature and closes with the end marker, so a report cut short would
    // miss the second. Trimming allows for a line end after the marker.
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // The exact list also shows that no temporary file and no second copy with ".pdf" added is
    // left.
    EXPECT_EQ(FolderEntries(), QStringList{"porocilo"});
}

TEST_F(WindowReportTest, EveryPressGradesTheAnswersAsTheyStand)
{
    Grade();
    // A copy, so the next press cannot change the numbers it is compared with. With no save answer
    // queued, the sheet stays open and can be graded again.
    const ScoreTally first = form->scoreTally();
    Grade();
    // Equal values show that a press counts from zero. If tallies added up, the second press would
    // double both.
    EXPECT_EQ(form->scoreTally().PointsEarned, first.PointsEarned);
    EXPECT_EQ(form->scoreTally().CorrectCount, first.CorrectCount);

    // Now the right sum of the first addition.
    const int a = ui().add01->text().toInt();
    // The label carries its sign, so the first two characters are dropped: "+ 457" gives 457.
    const int b = ui().add02->text().mid(2).toInt();
    ui().add03->setPlainText(QString::number(a + b));
    Grade();
    // The rise by exactly one relies on the 123 typed at the start being a wrong sum, and shows
    // that the other exercises kept their result.
    EXPECT_EQ(form->scoreTally().CorrectCount, first.CorrectCount + 1);
    EXPECT_GT(form->scoreTally().PointsEarned, first.PointsEarned);
}

}  // namespace
}  // namespace kvizomat::test
