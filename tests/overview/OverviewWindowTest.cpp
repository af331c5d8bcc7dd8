// SPDX-License-Identifier: GPL-3.0-or-later
// The overview window offscreen: a folder of real reports and bad files is
// read on the worker thread, the table sorts, the figures and the chart
// agree, the skipped files are listed, the CSV is saved safely, reading can
// be cancelled, and every control has a Slovenian name and a key.
#include "ClassSummary.h"
#include "GradeChart.h"
#include "OverviewDialogs.h"
#include "OverviewTestSupport.h"
#include "OverviewWindow.h"
#include "ReportTableModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace kvizomat::pregled {
namespace {

class FakeDialogs final : public OverviewDialogs {
public:
    QString folder;
    QString csvFile;
    QString proposedCsv;
    QStringList errors;

    QString ChooseFolder(QWidget*, const QString&) override { return folder; }
    QString ChooseCsvFile(QWidget*, const QString& proposed) override
    {
        proposedCsv = proposed;
        return csvFile;
    }
    void ShowError(QWidget*, const QString& text) override { errors << text; }
};

class OverviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = dir_.path();
        const QLocale sl(QStringLiteral("sl_SI"));
        const QLocale us(QStringLiteral("en_US"));
        // Grades 5, 2 or so, 1: what the writer made decides, the test reads it back.
        made_ << test::MakeReportIn(sl, {.name = "Žiga Kos", .seed = 1, .answers = test::Answers::AllRight});
        made_ << test::MakeReportIn(us, {.name = "Cvetka Novak", .seed = 2, .answers = test::Answers::HalfRight});
        made_ << test::MakeReportIn(sl, {.name = "Črt Zupan", .seed = 3, .answers = test::Answers::AllWrong});
        test::WriteFile(root_ + QStringLiteral("/ziga.pdf"), made_[0].pdf);
        test::WriteFile(root_ + QStringLiteral("/5a/cvetka.pdf"), made_[1].pdf);
        test::WriteFile(root_ + QStringLiteral("/5a/crt.pdf"), made_[2].pdf);
        test::WriteFile(root_ + QStringLiteral("/pokvarjena.pdf"), made_[0].pdf.left(500));
    }

    void ReadWithButton(OverviewWindow& w)
    {
        dialogs_.folder = root_;
        QSignalSpy finished(&w, &OverviewWindow::readingFinished);
        w.FolderButton()->click();
        ASSERT_TRUE(finished.wait(30000));
    }

    QStringList Column(const OverviewWindow& w, int column)
    {
        QStringList out;
        const QAbstractItemModel* m = w.Table()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }

    QTemporaryDir dir_;
    QString root_;
    QList<test::MadeReport> made_;
    FakeDialogs dialogs_;
};

TEST_F(OverviewWindowTest, ShowsTheClass)
{
    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);

    EXPECT_EQ(Column(w, 0), (QStringList{"Cvetka Novak", "Črt Zupan", "Žiga Kos"}));
    EXPECT_EQ(Column(w, 9), (QStringList{root_ + "/5a/cvetka.pdf", root_ + "/5a/crt.pdf", root_ + "/ziga.pdf"}));
    // The point separator of the American report comes out as a comma.
    EXPECT_TRUE(Column(w, 3)[0].contains(u',')) << Column(w, 3)[0].toStdString();

    std::array<int, 5> counts{};
    double sum = 0;
    for (const test::MadeReport& m : made_) {
        const double p = m.tally.ScorePercent;
        ++counts[static_cast<std::size_t>(p >= 90 ? 4 : p >= 78 ? 3 : p >= 64 ? 2 : p >= 45 ? 1 : 0)];
        sum += std::trunc(p * 100) / 100;
    }
    EXPECT_EQ(w.Chart()->Counts(), counts);
    EXPECT_TRUE(w.Chart()->accessibleDescription().contains(QStringLiteral("Odlično (5): 1")));
    EXPECT_EQ(w.SummaryLabel()->text(), QStringLiteral("Poročil: 3   Povprečje razreda: %1 %   Izpuščenih datotek: 1")
                                            .arg(overview::CommaFixed2(sum / 3)));
    ASSERT_EQ(w.SkippedList()->count(), 1);
    EXPECT_EQ(w.SkippedList()->item(0)->text(),
              root_ + QStringLiteral("/pokvarjena.pdf: datoteka je poškodovana ali ni PDF"));
    EXPECT_TRUE(w.ExportButton()->isEnabled());
    EXPECT_FALSE(w.Progress()->isVisible());

    // Sorting by a figure sorts by its value, not its text; and back by name.
    w.Table()->sortByColumn(5, Qt::DescendingOrder);
    const QStringList percents = Column(w, 5);
    for (qsizetype i = 1; i < percents.size(); ++i)
        EXPECT_GE(QString(percents[i - 1]).replace(u',', u'.').toDouble(),
                  QString(percents[i]).replace(u',', u'.').toDouble());
    EXPECT_EQ(Column(w, 0).first(), QStringLiteral("Žiga Kos"));
    w.Table()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Column(w, 0), (QStringList{"Žiga Kos", "Črt Zupan", "Cvetka Novak"}));
}

TEST_F(OverviewWindowTest, ExportsTheCsvWithoutEverOverwriting)
{
    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);
    const QString csv = root_ + QStringLiteral("/izvoz.csv");
    EXPECT_TRUE(dialogs_.proposedCsv.isEmpty());

    dialogs_.csvFile = csv;
    w.ExportButton()->click();
    EXPECT_EQ(dialogs_.proposedCsv, QDir(root_).filePath(QStringLiteral("pregled razreda.csv")));
    EXPECT_TRUE(dialogs_.errors.isEmpty());
    const QByteArray written = test::ReadFile(csv);
    EXPECT_EQ(written, overview::CsvBytes(w.Model().Records()));
    EXPECT_TRUE(QString::fromUtf8(written).contains(QStringLiteral("\r\nCvetka Novak;")));

    // Sorted differently on screen, the CSV still goes by name; a taken name
    // is refused and the file is left as it was.
    w.Table()->sortByColumn(6, Qt::AscendingOrder);
    test::WriteFile(csv, "drugo");
    w.ExportButton()->click();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].contains(QStringLiteral("že obstaja")));
    EXPECT_EQ(test::ReadFile(csv), QByteArray("drugo"));

    // A cancelled save dialog does nothing.
    dialogs_.csvFile.clear();
    w.ExportButton()->click();
    EXPECT_EQ(dialogs_.errors.size(), 1);
}

TEST_F(OverviewWindowTest, ReadingCanBeCancelledAndTheWindowAnswersMeanwhile)
{
    QTemporaryDir many;
    for (int i = 0; i < 3000; ++i)
        test::WriteFile(many.filePath(QStringLiteral("%1.pdf").arg(i)), made_[0].pdf);

    OverviewWindow w(dialogs_);
    w.show();
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    w.ReadFolders({many.path()});
    EXPECT_TRUE(w.IsReading());
    EXPECT_TRUE(w.Progress()->isVisible());
    EXPECT_TRUE(w.CancelButton()->isVisible());
    EXPECT_FALSE(w.ExportButton()->isEnabled());
    // The event loop runs while the worker reads: the progress bar moves.
    QTRY_VERIFY_WITH_TIMEOUT(w.Progress()->value() > 0, 20000);
    w.CancelButton()->click();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(w.IsReading());
    EXPECT_EQ(w.Model().rowCount(), 0);
    EXPECT_TRUE(w.SummaryLabel()->text().contains(QStringLiteral("preklicano")));
    EXPECT_FALSE(w.CancelButton()->isVisible());

    // A new folder after a cancelled one reads normally.
    ReadWithButton(w);
    EXPECT_EQ(w.Model().rowCount(), 3);
}

TEST_F(OverviewWindowTest, ClosingWhileReadingStopsTheWorker)
{
    QTemporaryDir many;
    for (int i = 0; i < 2000; ++i)
        test::WriteFile(many.filePath(QStringLiteral("%1.pdf").arg(i)), made_[0].pdf);
    auto w = std::make_unique<OverviewWindow>(dialogs_);
    w->ReadFolders({many.path()});
    w.reset();  // must neither hang nor crash
    SUCCEED();
}

TEST_F(OverviewWindowTest, UnreadableFolderIsListed)
{
    OverviewWindow w(dialogs_);
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    w.ReadFolders({root_ + QStringLiteral("/ni-te-mape")});
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(w.SkippedList()->count(), 1);
    EXPECT_EQ(w.SkippedList()->item(0)->text(), root_ + QStringLiteral("/ni-te-mape: mape ni mogoče prebrati"));
    EXPECT_EQ(w.SummaryLabel()->text(), QStringLiteral("Poročil: 0   Izpuščenih datotek: 1   Neprebranih map: 1"));
    EXPECT_FALSE(w.ExportButton()->isEnabled());
}

TEST_F(OverviewWindowTest, AFolderWithoutReportsSaysSo)
{
    const QString empty = root_ + QStringLiteral("/prazna");
    test::WriteFile(empty + QStringLiteral("/opombe.txt"), "besedilo");
    OverviewWindow w(dialogs_);
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    w.ReadFolders({empty});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(w.SummaryLabel()->text(), QStringLiteral("V mapi ni poročil"));
    EXPECT_EQ(w.SkippedList()->count(), 0);
}

TEST_F(OverviewWindowTest, SlovenianNamesAndKeys)
{
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kvizomat – pregled razreda"));
    for (QWidget* widget : std::initializer_list<QWidget*>{w.FolderButton(), w.ExportButton(), w.CancelButton(),
                                                           w.Progress(), w.Table(), w.SummaryLabel(), w.Chart(),
                                                           w.SkippedList()})
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
    // Every button carries a mnemonic.
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (b->isVisible() && !b->text().isEmpty()) {
            EXPECT_TRUE(b->text().contains(u'&')) << b->text().toStdString();
        }
    }

    // Alt+I opens the folder dialog; from the keyboard the whole class reads.
    dialogs_.folder = root_;
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(w.Model().rowCount(), 3);
    // Focus lands on the table, ready for the arrow keys.
    EXPECT_EQ(QApplication::focusWidget(), w.Table());
}

}  // namespace
}  // namespace kvizomat::pregled
