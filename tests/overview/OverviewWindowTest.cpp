// SPDX-License-Identifier: GPL-3.0-or-later
// The overview window offscreen: a folder of real reports and bad files is
// read on the worker thread, the table sorts (dates by their instant), the
// figures and both charts agree with what the table shows, copies count once,
// a class or the latest attempts can be picked out, the skipped files are
// listed, the CSV of what is shown is saved safely, a row opens its report,
// reading can be cancelled, every control has a Slovenian name and a key of
// its own, every command is in the menu, and Tab reaches both charts, whose
// descriptions a screen reader reads. The controls are found by the names the
// window's form gives them.
#include "reader/class/ClassSummary.h"
#include "reader/class/CommaNumbers.h"
#include "teacher/GradeChart.h"
#include "teacher/OperationChart.h"
#include "teacher/OverviewDialogs.h"
#include "ClassFolder.h"
#include "HostilePdf.h"
#include "OverviewTestSupport.h"
#include "support/TextContrast.h"
#include "teacher/OverviewWindow.h"
#include "teacher/PupilPage.h"
#include "teacher/ReportTableModel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QPdfWriter>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>
#include <QTest>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kvizomat::teacher {
namespace {

class FakeDialogs final : public OverviewDialogs {
public:
    QString folder;
    QString csvFile;
    QString proposedCsv;
    QStringList errors;
    QStringList opened;
    bool canOpen = true;

    QString ChooseFolder(QWidget*, const QString&) override { return folder; }
    QString ChooseCsvFile(QWidget*, const QString& proposed) override
    {
        proposedCsv = proposed;
        return csvFile;
    }
    void ShowError(QWidget*, const QString& text) override { errors << text; }
    bool OpenReport(const QString& path) override
    {
        opened << path;
        return canOpen;
    }
    QString pdfFile;
    QString proposedPdf;
    QString ChoosePdfFile(QWidget*, const QString& proposed) override
    {
        proposedPdf = proposed;
        return pdfFile;
    }
    bool CanPrint() const override { return true; }
    // The printer is a PDF in memory.
    QByteArray printed;
    bool Print(QWidget*, const PaintPages& paint) override
    {
        QBuffer buffer(&printed);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        return paint(pdf);
    }
    // What the teacher's settings file would keep.
    QVariantHash remembered;
    QVariant Remembered(const QString& key) const override { return remembered.value(key); }
    void Remember(const QString& key, const QVariant& value) override { remembered.insert(key, value); }
    QString documents;
    QString DocumentsFolder() const override { return documents; }
    QDateTime now{QDate(2026, 3, 14), QTime(15, 4, 5)};
    QDateTime Now() const override { return now; }
    QString classListFile;
    QString ChooseClassListFile(QWidget*, const QString&) override { return classListFile; }
    std::optional<GradesFile> gradesFile;
    QString proposedGrades;
    std::optional<GradesFile> ChooseGradesFile(QWidget*, const QString& proposed) override
    {
        proposedGrades = proposed;
        return gradesFile;
    }
};

// The text of a PDF, as poppler's own tool reads it.
QString PdfText(const QByteArray& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    tool.write(pdf);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished());
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Where the window shows a column.
int Col(reader::ColumnId id)
{
    return ReportTableModel::ColumnOf(id);
}
using reader::ColumnId;

// The window's controls, found by the names its form gives them.
template <class T>
T* Named(const OverviewWindow& w, const char* name)
{
    T* child = w.findChild<T*>(QLatin1String(name));
    if (child == nullptr)
        qFatal("the overview window has no %s named %s", T::staticMetaObject.className(), name);
    return child;
}
QAbstractButton* FolderButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "folderButton");
}
QAbstractButton* ExportButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "exportButton");
}
QAbstractButton* PrintButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "printButton");
}
QAbstractButton* PdfButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "pdfButton");
}
QAbstractButton* CancelButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "cancelButton");
}
QAbstractButton* ClassListButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "classListButton");
}
QAbstractButton* GradesButton(const OverviewWindow& w)
{
    return Named<QAbstractButton>(w, "gradesButton");
}
QProgressBar* Progress(const OverviewWindow& w)
{
    return Named<QProgressBar>(w, "progress");
}
QTableView* Table(const OverviewWindow& w)
{
    return Named<QTableView>(w, "table");
}
QLabel* SummaryLabel(const OverviewWindow& w)
{
    return Named<QLabel>(w, "summary");
}
GradeChart* Chart(const OverviewWindow& w)
{
    return Named<GradeChart>(w, "gradeChart");
}
OperationChart* Operations(const OverviewWindow& w)
{
    return Named<OperationChart>(w, "operationChart");
}
QListWidget* SkippedList(const OverviewWindow& w)
{
    return Named<QListWidget>(w, "skippedList");
}
QListWidget* MissingList(const OverviewWindow& w)
{
    return Named<QListWidget>(w, "missingList");
}
QListWidget* ErrorsList(const OverviewWindow& w)
{
    return Named<QListWidget>(w, "errorsList");
}
QComboBox* ClassBox(const OverviewWindow& w)
{
    return Named<QComboBox>(w, "classBox");
}
QCheckBox* LatestBox(const OverviewWindow& w)
{
    return Named<QCheckBox>(w, "latestBox");
}
// The table's model: the sorting and filtering proxy over the reports.
const ReportSortProxy& Proxy(const OverviewWindow& w)
{
    const auto* proxy = qobject_cast<const ReportSortProxy*>(Table(w)->model());
    if (proxy == nullptr)
        qFatal("the overview's table shows no ReportSortProxy");
    return *proxy;
}
const ReportTableModel& Model(const OverviewWindow& w)
{
    return *qobject_cast<const ReportTableModel*>(Proxy(w).sourceModel());
}
// The pupil's page the last activated row opened; null before one. The
// page it replaced may still be there, closed, until Qt deletes it.
PupilPage* OpenedPupilPage(const OverviewWindow& w)
{
    const QList<PupilPage*> pages = w.findChildren<PupilPage*>(Qt::FindDirectChildrenOnly);
    return pages.isEmpty() ? nullptr : pages.last();
}

// Ends a reading in progress as the teacher would: "Prekliči" (the window
// says it was cancelled), or closing and destroying the window. Returns how
// long that took, in milliseconds.
[[maybe_unused]] qint64 StopReading(std::unique_ptr<OverviewWindow>& w, QSignalSpy& finished, bool closing)
{
    QElapsedTimer clock;
    clock.start();
    if (closing) {
        w->close();
        w.reset();
    } else {
        CancelButton(*w)->click();
        EXPECT_TRUE(finished.wait(30000));
        EXPECT_TRUE(SummaryLabel(*w)->text().contains(QStringLiteral("preklicano")));
    }
    return clock.elapsed();
}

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

    void ReadWithButton(OverviewWindow& w, const QString& folder = {})
    {
        dialogs_.folder = folder.isEmpty() ? root_ : folder;
        QSignalSpy finished(&w, &OverviewWindow::readingFinished);
        FolderButton(w)->click();
        ASSERT_TRUE(finished.wait(30000));
    }

    QStringList Column(const OverviewWindow& w, int column)
    {
        QStringList out;
        const QAbstractItemModel* m = Table(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }

    QTemporaryDir dir_;
    QString root_;
    QList<test::MadeReport> made_;
    FakeDialogs dialogs_;
};

// Where the school has set its scale, a report graded under another shows
// its own grade and the school's in its grade cell, in words a screen reader
// reads too, and the cell's tooltip names that scale; the report still
// counts, by the school's grade.
TEST_F(OverviewWindowTest, AReportUnderAnotherScaleIsMarked)
{
    test::WriteFile(root_ + QStringLiteral("/5a/dora.pdf"),
                    test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {.name = "Dora Kos",
                                                                          .seed = 4,
                                                                          .answers = test::Answers::HalfRight,
                                                                          .scale = GradingScale{{10, 20, 30, 40}}})
                        .pdf);
    OverviewWindow w(dialogs_);
    const auto gradeOf = [&](const QString& name) {
        const QAbstractItemModel* m = Table(w)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, Col(ColumnId::Name)).data().toString() == name)
                return m->index(r, Col(ColumnId::Grade));
        return QModelIndex();
    };

    ReadWithButton(w);
    EXPECT_EQ(gradeOf(QStringLiteral("Dora Kos")).data().toString(), QStringLiteral("5"));

    w.SetSchoolScale(GradingScale{});
    ReadWithButton(w);
    const QModelIndex dora = gradeOf(QStringLiteral("Dora Kos"));
    EXPECT_TRUE(dora.data().toString().startsWith(QStringLiteral("5 → "))) << dora.data().toString().toStdString();
    EXPECT_TRUE(dora.data().toString().endsWith(QStringLiteral(" po lestvici šole")));
    EXPECT_TRUE(dora.data(Qt::ToolTipRole).toString().contains(QStringLiteral("1 / 2 / 3 / 4 %")));
    const QModelIndex ziga = gradeOf(QStringLiteral("Žiga Kos"));
    EXPECT_EQ(ziga.data().toString(), QStringLiteral("5"));
    EXPECT_FALSE(ziga.data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(Table(w)->model()->rowCount(), 4);
    // Dora's 5 is not the school's: the chart counts her by the school's scale.
    EXPECT_EQ(Chart(w)->Counts()[4], 1);
}

TEST_F(OverviewWindowTest, ShowsTheClass)
{
    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);

    EXPECT_EQ(Column(w, 0), (QStringList{"Cvetka Novak", "Črt Zupan", "Žiga Kos"}));
    // The file's name in the cell, its whole path in the tooltip.
    EXPECT_EQ(Column(w, Col(ColumnId::File)), (QStringList{"cvetka.pdf", "crt.pdf", "ziga.pdf"}));
    EXPECT_EQ(Table(w)->model()->index(0, Col(ColumnId::File)).data(Qt::ToolTipRole).toString(),
              QDir::toNativeSeparators(root_ + "/5a/cvetka.pdf"));
    // The point separator of the American report comes out as a comma.
    EXPECT_TRUE(Column(w, Col(ColumnId::Points))[0].contains(u','))
        << Column(w, Col(ColumnId::Points))[0].toStdString();

    std::array<int, 5> counts{};
    double sum = 0;
    for (const test::MadeReport& m : made_) {
        const double p = m.tally.ScorePercent;
        ++counts[static_cast<std::size_t>(p >= 90 ? 4 : p >= 78 ? 3 : p >= 64 ? 2 : p >= 45 ? 1 : 0)];
        sum += std::trunc(p * 100) / 100;
    }
    EXPECT_EQ(Chart(w)->Counts(), counts);
    EXPECT_TRUE(Chart(w)->accessibleDescription().contains(QStringLiteral("Odlično (5): 1")));
    EXPECT_EQ(SummaryLabel(w)->text(),
              QStringLiteral("3 učenci, 3 poročila   Povprečje razreda: %1 %   Izpuščenih datotek: 1")
                  .arg(reader::CommaFixed2(sum / 3)));
    ASSERT_EQ(SkippedList(w)->count(), 1);
    EXPECT_EQ(SkippedList(w)->item(0)->text(),
              root_ + QStringLiteral("/pokvarjena.pdf: datoteka je poškodovana ali ni PDF"));
    EXPECT_TRUE(ExportButton(w)->isEnabled());
    EXPECT_FALSE(Progress(w)->isVisible());

    // Sorting by a figure sorts by its value, not its text; and back by name.
    Table(w)->sortByColumn(Col(ColumnId::Percent), Qt::DescendingOrder);
    const QStringList percents = Column(w, Col(ColumnId::Percent));
    for (qsizetype i = 1; i < percents.size(); ++i)
        EXPECT_GE(QString(percents[i - 1]).replace(u',', u'.').toDouble(),
                  QString(percents[i]).replace(u',', u'.').toDouble());
    EXPECT_EQ(Column(w, 0).first(), QStringLiteral("Žiga Kos"));
    Table(w)->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(Column(w, 0), (QStringList{"Žiga Kos", "Črt Zupan", "Cvetka Novak"}));
}

TEST_F(OverviewWindowTest, ExportsTheCsvWithoutEverOverwriting)
{
    QTemporaryDir documents;
    dialogs_.documents = documents.path();
    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);
    const QString csv = documents.filePath(QStringLiteral("izvoz.csv"));
    EXPECT_TRUE(dialogs_.proposedCsv.isEmpty());

    dialogs_.csvFile = csv;
    ExportButton(w)->click();
    EXPECT_EQ(dialogs_.proposedCsv, documents.filePath(QStringLiteral("pregled razreda.csv")));
    EXPECT_TRUE(dialogs_.errors.isEmpty());
    const QByteArray written = test::ReadFile(csv);
    EXPECT_EQ(written, reader::CsvBytes(Model(w).Records()));
    EXPECT_TRUE(QString::fromUtf8(written).contains(QStringLiteral("\r\nCvetka Novak;")));
    // A saved export is confirmed with its path.
    EXPECT_EQ(w.statusBar()->currentMessage(),
              QStringLiteral("CSV je shranjen v »%1«.").arg(QDir::toNativeSeparators(csv)));

    // A taken name is refused in the export's own words, not a report's,
    // and the file is left as it was.
    test::WriteFile(csv, "drugo");
    ExportButton(w)->click();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].startsWith(
        QStringLiteral("CSV ni bil shranjen v »%1«: ").arg(QDir::toNativeSeparators(csv))))
        << dialogs_.errors[0].toStdString();
    EXPECT_TRUE(dialogs_.errors[0].contains(QStringLiteral("že obstaja")));
    EXPECT_FALSE(dialogs_.errors[0].contains(QStringLiteral("Poročil")));
    EXPECT_EQ(test::ReadFile(csv), QByteArray("drugo"));

    // A name without an extension gets ".csv"; the name proposed next is one
    // not yet taken.
    test::WriteFile(documents.filePath(QStringLiteral("pregled razreda.csv")), "staro");
    dialogs_.csvFile = documents.filePath(QStringLiteral("razred"));
    ExportButton(w)->click();
    EXPECT_EQ(dialogs_.proposedCsv, documents.filePath(QStringLiteral("pregled razreda 2.csv")));
    EXPECT_EQ(test::ReadFile(documents.filePath(QStringLiteral("razred.csv"))), written);
    EXPECT_FALSE(QFileInfo::exists(documents.filePath(QStringLiteral("razred"))));

    // A cancelled save dialog does nothing.
    dialogs_.csvFile.clear();
    ExportButton(w)->click();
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
    EXPECT_TRUE(Progress(w)->isVisible());
    EXPECT_TRUE(CancelButton(w)->isVisible());
    EXPECT_FALSE(ExportButton(w)->isEnabled());
    // The event loop runs while the worker reads: the progress bar moves.
    QTRY_VERIFY_WITH_TIMEOUT(Progress(w)->value() > 0, 20000);
    CancelButton(w)->click();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(w.IsReading());
    EXPECT_EQ(Model(w).rowCount(), 0);
    EXPECT_TRUE(SummaryLabel(w)->text().contains(QStringLiteral("preklicano")));
    EXPECT_FALSE(CancelButton(w)->isVisible());

    // A new folder after a cancelled one reads normally.
    ReadWithButton(w);
    EXPECT_EQ(Model(w).rowCount(), 3);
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

#if !defined(_WIN32)
// A file that takes hours to read, with a watchdog patient enough that only
// the teacher ends it: "Prekliči" stops it at once, and so does closing the
// window, whose reading thread would otherwise wait for the file.
TEST_F(OverviewWindowTest, CancelAndClosingStopAFileBeingRead)
{
    QTemporaryDir slow;
    test::WriteFile(slow.filePath(QStringLiteral("a.pdf")), made_[0].pdf);
    test::WriteFile(slow.filePath(QStringLiteral("vejitev.pdf")), test::XObjectFanOut());
    qputenv("KVIZOMAT_READER_SECONDS", "600");
    const auto patientNoMore = qScopeGuard([] { qunsetenv("KVIZOMAT_READER_SECONDS"); });

    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing the window" : "Prekliči");
        auto w = std::make_unique<OverviewWindow>(dialogs_);
        w->show();
        QSignalSpy finished(w.get(), &OverviewWindow::readingFinished);
        w->ReadFolders({slow.path()});
        // a.pdf is read; the worker is on the slow file.
        QTRY_VERIFY_WITH_TIMEOUT(Progress(*w)->value() == 1, 30000);
        const qint64 stopped = StopReading(w, finished, closing);
        if (!closing) {
            EXPECT_EQ(Model(*w).rowCount(), 0);
        }
        // About a second; loosely here, since a stuck reader would take minutes.
        EXPECT_LT(stopped, 5000);
    }
}
#endif

#if defined(KVIZOMAT_STALLING_READER)
// A folder on a share that stopped answering: its listing never returns (the
// worker built for this waits on a FIFO in it). "Prekliči" ends the reading
// at once, and so does closing the window.
TEST_F(OverviewWindowTest, CancelAndClosingStopAListingThatHangs)
{
    QTemporaryDir share;
    const QString hung = share.filePath(QStringLiteral("visi"));
    ASSERT_TRUE(QDir().mkpath(hung));
    const QByteArray fifo = QFile::encodeName(hung + QStringLiteral("/cev"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    reader::SetReaderProgram(QStringLiteral(KVIZOMAT_STALLING_READER));
    const auto realReader = qScopeGuard(
        [] { reader::SetReaderProgram(QFileInfo(QStringLiteral(KVIZOMAT_READER_PROGRAM)).absoluteFilePath()); });

    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing the window" : "Prekliči");
        auto w = std::make_unique<OverviewWindow>(dialogs_);
        w->show();
        QSignalSpy finished(w.get(), &OverviewWindow::readingFinished);
        w->ReadFolders({hung});
        // The listing waits once the FIFO has a reader, which lets its
        // writing end open without blocking; held open, the wait goes on.
        int writer = -1;
        QTRY_VERIFY_WITH_TIMEOUT((writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0, 20000);
        const auto release = qScopeGuard([writer] { ::close(writer); });
        EXPECT_TRUE(w->IsReading());
        EXPECT_TRUE(CancelButton(*w)->isVisible());
        const qint64 stopped = StopReading(w, finished, closing);
        if (!closing) {
            EXPECT_FALSE(w->IsReading());
        }
        // At once; loosely here, since a window waiting for the listing
        // would wait for ever.
        EXPECT_LT(stopped, 5000);
    }
}
#endif

TEST_F(OverviewWindowTest, UnreadableFolderIsListed)
{
    OverviewWindow w(dialogs_);
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    w.ReadFolders({root_ + QStringLiteral("/ni-te-mape")});
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(SkippedList(w)->count(), 1);
    EXPECT_EQ(SkippedList(w)->item(0)->text(), root_ + QStringLiteral("/ni-te-mape: mape ni mogoče prebrati"));
    EXPECT_EQ(SummaryLabel(w)->text(),
              QStringLiteral("0 učencev, 0 poročil   Izpuščenih datotek: 1   Neprebranih map: 1"));
    EXPECT_FALSE(ExportButton(w)->isEnabled());
}

TEST_F(OverviewWindowTest, AFolderWithoutReportsSaysSo)
{
    const QString empty = root_ + QStringLiteral("/prazna");
    test::WriteFile(empty + QStringLiteral("/opombe.txt"), "besedilo");
    OverviewWindow w(dialogs_);
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    w.ReadFolders({empty});
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(SummaryLabel(w)->text(), QStringLiteral("V mapi ni poročil"));
    EXPECT_EQ(SkippedList(w)->count(), 0);
}

TEST_F(OverviewWindowTest, SlovenianNamesAndKeys)
{
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kvizomat – pregled razreda"));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{FolderButton(w), ExportButton(w), CancelButton(w), Progress(w), Table(w),
                                         SummaryLabel(w), Chart(w), SkippedList(w)})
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
    EXPECT_EQ(Model(w).rowCount(), 3);
    // Focus lands on the table, ready for the arrow keys.
    EXPECT_EQ(QApplication::focusWidget(), Table(w));

    // Tab goes on from the table to what is under it, left to right: both
    // charts, so that a screen reader reads each one's figures when the
    // focus arrives, then the skipped files.
    QList<QWidget*> reached;
    QStringList names;
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || now == Table(w))
            break;
        reached << now;
        names << QString::fromLatin1(now->metaObject()->className()) + u' ' + now->accessibleName();
    }
    ASSERT_GE(reached.size(), 5) << "Tab after the table: " << names.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(reached.mid(0, 5),
              (QList<QWidget*>{Chart(w), Operations(w), ErrorsList(w), MissingList(w), SkippedList(w)}))
        << "Tab after the table: " << names.join(QStringLiteral(", ")).toStdString();

    Operations(w)->setFocus(Qt::TabFocusReason);
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(Operations(w));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->state().focusable);
    EXPECT_TRUE(chart->state().focused);
    EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Graf računskih operacij"));
    const QString share = QStringLiteral("\\d{1,3},\\d\\d %");
    const QString operation = QStringLiteral("%1: zgornji račun ") + share + QStringLiteral(", spodnji račun ") + share;
    const QRegularExpression figures(
        u'^'
        + QStringList{operation.arg(QStringLiteral("Seštevanje")), operation.arg(QStringLiteral("Odštevanje")),
                      operation.arg(QStringLiteral("Množenje")), operation.arg(QStringLiteral("Deljenje"))}
              .join(QStringLiteral("; "))
        + u'$');
    EXPECT_TRUE(figures.match(chart->text(QAccessible::Description)).hasMatch())
        << chart->text(QAccessible::Description).toStdString();
    // A sighted keyboard user sees where the focus is: the chart looks
    // different while it has it.
    const QImage focused = Operations(w)->grab().toImage();
    Table(w)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Operations(w)->grab().toImage() != focused) << "no focus frame on the operations chart";
}

// Every command is in the menu as well as on the toolbar; the standard keys
// open, save the PDF and print, as in every program; and no Alt letter is
// taken twice, since Qt would then act on neither.
TEST_F(OverviewWindowTest, TheMenuAndTheKeysReachEveryCommand)
{
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    ASSERT_EQ(w.findChildren<QToolBar*>().size(), 1);
    const QList<QAction*> inFileMenu = menus.first()->menu()->actions();
    for (QAction* command : w.findChildren<QToolBar*>().first()->actions()) {
        if (!command->isSeparator()) {
            EXPECT_TRUE(inFileMenu.contains(command)) << command->text().toStdString();
        }
    }
    QStringList menuLetters;
    for (const QAction* item : inFileMenu) {
        if (item->isSeparator())
            continue;
        const QString letter = QKeySequence::mnemonic(item->text()).toString();
        EXPECT_FALSE(letter.isEmpty() || menuLetters.contains(letter)) << item->text().toStdString();
        menuLetters << letter;
    }

    QMap<QString, QStringList> letters;
    const auto take = [&letters](const QString& text) {
        if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty())
            letters[key.toString()] << text;
    };
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        take(b->text());
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy() != nullptr)
            take(l->text());
    for (const QAction* menu : menus)
        take(menu->text());
    EXPECT_GE(letters.size(), 12);
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(u',').toStdString();

    dialogs_.folder = root_;
    QSignalSpy finished(&w, &OverviewWindow::readingFinished);
    QTest::keySequence(&w, QKeySequence::Open);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(Model(w).rowCount(), 3);
    dialogs_.pdfFile = root_ + QStringLiteral("/pregled.pdf");
    QTest::keySequence(Table(w), QKeySequence::Save);
    EXPECT_TRUE(QFileInfo::exists(dialogs_.pdfFile));
    QTest::keySequence(Table(w), QKeySequence::Print);
    EXPECT_TRUE(dialogs_.printed.startsWith("%PDF"));
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(u'\n').toStdString();
}

// What a real class folder holds: a report with its copies (a "- kopija", a
// copy in an archive folder, a re-saved file), a pupil's second attempt.
TEST_F(OverviewWindowTest, CopiesCountOnceAndTheLatestAttemptCanBeChosen)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QLocale sl(QStringLiteral("sl_SI"));
    const QDateTime morning(QDate(2026, 3, 14), QTime(8, 0, 0));
    const test::MadeReport first = test::MakeReportIn(
        sl, {.name = "Ana Novak 5.a", .seed = 1, .answers = test::Answers::AllWrong, .now = morning});
    const test::MadeReport second = test::MakeReportIn(
        sl, {.name = "Ana Novak 5.a", .seed = 1, .answers = test::Answers::AllRight, .now = morning.addSecs(600)});
    const test::MadeReport bor = test::MakeReportIn(sl, {.name = "Bor Kos 5.a", .seed = 2});
    test::WriteFile(root + "/Ana Novak 5.a.pdf", first.pdf);
    test::WriteFile(root + "/Ana Novak 5.a - kopija.pdf", first.pdf);
    test::WriteFile(root + "/arhiv/Ana Novak 5.a.pdf", first.pdf);
    test::WriteFile(root + "/Ana Novak 5.a (2).pdf", second.pdf);
    test::WriteFile(root + "/Bor.pdf", bor.pdf);
    // Re-saved by another program: other bytes, the same report.
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {"--linearize", root + "/Bor.pdf", root + "/arhiv/Bor linearno.pdf"});
    ASSERT_TRUE(qpdf.waitForFinished());
    ASSERT_EQ(qpdf.exitCode(), 0);
    ASSERT_NE(test::ReadFile(root + "/arhiv/Bor linearno.pdf"), bor.pdf);

    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w, root);
    auto percent = [](const test::MadeReport& m) { return std::trunc(m.tally.ScorePercent * 100) / 100; };
    QStringList listed;
    for (int i = 0; i < SkippedList(w)->count(); ++i)
        listed << SkippedList(w)->item(i)->text();
    EXPECT_EQ(listed,
              (QStringList{root + "/Ana Novak 5.a - kopija.pdf: kopija poročila »" + root + "/Ana Novak 5.a.pdf«",
                           root + "/arhiv/Ana Novak 5.a.pdf: kopija poročila »" + root + "/Ana Novak 5.a.pdf«",
                           root + "/arhiv/Bor linearno.pdf: kopija poročila »" + root + "/Bor.pdf«"}));

    // At first each pupil's latest attempt only: the figures, the chart and
    // the CSV follow; the summary counts both pupils and reports.
    EXPECT_TRUE(LatestBox(w)->isChecked());
    EXPECT_EQ(Column(w, Col(ColumnId::File)), (QStringList{"Ana Novak 5.a (2).pdf", "Bor.pdf"}));
    EXPECT_EQ(SummaryLabel(w)->text(), QStringLiteral("2 učenca, 3 poročila   Povprečje razreda: %1 %   Kopij: 3")
                                           .arg(reader::CommaFixed2((percent(second) + percent(bor)) / 2)));
    EXPECT_EQ(Chart(w)->Counts()[0], 0);
    dialogs_.csvFile = root + "/zadnji.csv";
    ExportButton(w)->click();
    const QString csv = QString::fromUtf8(test::ReadFile(dialogs_.csvFile));
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 3) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(";2026-03-14 08:10:00;"))) << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral(";2026-03-14 08:00:00;"))) << csv.toStdString();

    // Every attempt, and the choice is kept for the next start. One pupil's
    // attempts are in the order they were made, not in their files' order.
    LatestBox(w)->setChecked(false);
    EXPECT_EQ(Column(w, Col(ColumnId::File)), (QStringList{"Ana Novak 5.a.pdf", "Ana Novak 5.a (2).pdf", "Bor.pdf"}));
    EXPECT_EQ(SummaryLabel(w)->text(),
              QStringLiteral("2 učenca, 3 poročila   Povprečje razreda: %1 %   Kopij: 3")
                  .arg(reader::CommaFixed2((percent(first) + percent(second) + percent(bor)) / 3)));
    EXPECT_EQ(Chart(w)->Counts()[0], 1) << "the empty first attempt counts once";
    EXPECT_EQ(dialogs_.remembered.value(QStringLiteral("latestAttemptOnly")), QVariant(false));
    OverviewWindow again(dialogs_);
    EXPECT_FALSE(LatestBox(again)->isChecked());
}

// The prompt tells pupils to type c, s, z for č, š, ž, so one pupil's reports
// may write the name either way, in another case and with the class written
// otherwise; one without a class in the name takes it from its folder. Each
// is one pupil, whose rows show the name the latest report writes; two
// pupils of one name in two classes stay two.
TEST_F(OverviewWindowTest, OnePupilIsOnePupil)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QLocale sl(QStringLiteral("sl_SI"));
    const QDateTime morning(QDate(2026, 3, 14), QTime(8, 0, 0));
    const struct {
        const char* file;
        const char* name;
        int minutes;
    } reports[] = {
        {"spela.pdf", "Spela Kos 5b", 0},     {"spela2.pdf", "Špela KOS 5.B", 30},
        {"luka.pdf", "Luka Zupančič 5a", 40}, {"luka2.pdf", "Luka Zupancic 5.a", 10},
        {"5b/nejc.pdf", "Nejc Kralj", 0},     {"nejc.pdf", "Nejc Kralj 5b", 20},
        {"ana-a.pdf", "Ana Kos 5.a", 0},      {"ana-b.pdf", "Ana Kos 5.b", 0},
    };
    std::uint32_t seed = 1;
    for (const auto& r : reports)
        test::WriteFile(
            root + u'/' + QString::fromUtf8(r.file),
            test::MakeReportIn(sl, {.name = r.name, .seed = seed++, .now = morning.addSecs(60 * r.minutes)}).pdf);

    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w, root);
    EXPECT_EQ(Column(w, Col(ColumnId::File)),
              (QStringList{"ana-a.pdf", "ana-b.pdf", "luka.pdf", "nejc.pdf", "spela2.pdf"}));
    EXPECT_EQ(Column(w, Col(ColumnId::Name)),
              (QStringList{"Ana Kos 5.a", "Ana Kos 5.b", "Luka Zupančič 5a", "Nejc Kralj 5b", "Špela KOS 5.B"}));
    EXPECT_TRUE(SummaryLabel(w)->text().startsWith(QStringLiteral("5 učencev, 8 poročil   Povprečje razreda: ")))
        << SummaryLabel(w)->text().toStdString();

    // Every attempt: one pupil's rows show one name, next to each other;
    // the report's own name is in the tooltip where it differs.
    LatestBox(w)->setChecked(false);
    EXPECT_EQ(Column(w, Col(ColumnId::Name)),
              (QStringList{"Ana Kos 5.a", "Ana Kos 5.b", "Luka Zupančič 5a", "Luka Zupančič 5a", "Nejc Kralj 5b",
                           "Nejc Kralj 5b", "Špela KOS 5.B", "Špela KOS 5.B"}));
    const QAbstractItemModel* m = Table(w)->model();
    const int spela = static_cast<int>(Column(w, Col(ColumnId::File)).indexOf(QStringLiteral("spela.pdf")));
    ASSERT_GE(spela, 0);
    EXPECT_EQ(m->index(spela, Col(ColumnId::Name)).data(Qt::ToolTipRole).toString(),
              QStringLiteral("V tem poročilu: Spela Kos 5b"));
    EXPECT_TRUE(SummaryLabel(w)->text().startsWith(QStringLiteral("5 učencev, 8 poročil")))
        << SummaryLabel(w)->text().toStdString();

    // Class 5.b: Špela, Nejc (one report by his folder) and the other Ana.
    ClassBox(w)->setCurrentIndex(ClassBox(w)->findText(QStringLiteral("5.b")));
    EXPECT_TRUE(SummaryLabel(w)->text().startsWith(QStringLiteral("3 učenci, 5 poročil od 8")))
        << SummaryLabel(w)->text().toStdString();
}

// The dates of the issue: as text "15. 02. 26" sorts before "20. 12. 25";
// by the instant they stand for, December 2025 comes first. A report written
// under American settings sorts among them.
TEST_F(OverviewWindowTest, DatesSortByTheirInstant)
{
    QTemporaryDir dir;
    const QLocale sl(QStringLiteral("sl_SI"));
    const QLocale us(QStringLiteral("en_US"));
    const struct {
        const char* name;
        QLocale locale;
        QDateTime now;
    } reports[] = {
        {"Ana", sl, QDateTime(QDate(2026, 2, 15), QTime(9, 0))},
        {"Bor", sl, QDateTime(QDate(2025, 12, 20), QTime(9, 0))},
        {"Cene", sl, QDateTime(QDate(2026, 11, 3), QTime(9, 0))},
        {"Dora", us, QDateTime(QDate(2026, 2, 15), QTime(13, 0))},
        {"Eva", us, QDateTime(QDate(2026, 2, 15), QTime(8, 0))},
    };
    for (const auto& r : reports)
        test::WriteFile(dir.filePath(QString::fromUtf8(r.name) + ".pdf"),
                        test::MakeReportIn(r.locale, {.name = r.name, .now = r.now}).pdf);

    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w, dir.path());
    Table(w)->sortByColumn(Col(ColumnId::Date), Qt::AscendingOrder);
    EXPECT_EQ(Column(w, Col(ColumnId::Name)), (QStringList{"Bor", "Eva", "Ana", "Dora", "Cene"}));
    Table(w)->sortByColumn(Col(ColumnId::Date), Qt::DescendingOrder);
    EXPECT_EQ(Column(w, Col(ColumnId::Name)), (QStringList{"Cene", "Dora", "Ana", "Eva", "Bor"}));
}

TEST_F(OverviewWindowTest, AClassFilterDrivesTheFiguresTheChartsAndTheExport)
{
    const QLocale sl(QStringLiteral("sl_SI"));
    test::WriteFile(root_ + "/5b/bor.pdf",
                    test::MakeReportIn(sl, {.name = "Bor Kos 5.b", .seed = 4, .answers = test::Answers::Mixed}).pdf);
    test::WriteFile(root_ + "/5b/ana.pdf",
                    test::MakeReportIn(sl, {.name = "Ana Mlakar 5b", .seed = 5, .answers = test::Answers::Slips}).pdf);
    test::WriteFile(
        root_ + "/5a/jan.pdf",
        test::MakeReportIn(sl, {.name = "Jan Rozman 5.a", .seed = 6, .answers = test::Answers::AllRight}).pdf);

    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);
    ASSERT_EQ(Model(w).rowCount(), 6);
    QStringList choices;
    for (int i = 0; i < ClassBox(w)->count(); ++i)
        choices << ClassBox(w)->itemText(i);
    EXPECT_EQ(choices, (QStringList{"vsi razredi", "5.a", "5.b", "brez razreda"}));
    // Cvetka and Črt have no class in their names: theirs is the folder's, "5a".
    EXPECT_EQ(Column(w, Col(ColumnId::Class)), (QStringList{"5.b", "5.b", "5.a", "5.a", "5.a", ""}));
    const QAbstractItemModel* m = Table(w)->model();
    EXPECT_EQ(m->index(1, Col(ColumnId::Class)).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Razred s konca imena"));
    EXPECT_EQ(m->index(2, Col(ColumnId::Class)).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Razred iz imena mape »5a«"));
    EXPECT_FALSE(m->index(5, Col(ColumnId::Class)).data(Qt::ToolTipRole).isValid());

    ClassBox(w)->setCurrentIndex(2);  // 5.b
    EXPECT_EQ(Column(w, Col(ColumnId::Name)), (QStringList{"Ana Mlakar 5b", "Bor Kos 5.b"}));
    const std::vector<const reader::ReportRecord*> shown = Proxy(w).VisibleRecords();
    const reader::ClassStats stats = reader::Summarise(shown);
    EXPECT_EQ(SummaryLabel(w)->text(),
              QStringLiteral("2 učenca, 2 poročili od 6   Povprečje razreda: %1 %   Izpuščenih datotek: 1")
                  .arg(reader::CommaFixed2(stats.averagePercent)));
    EXPECT_EQ(Chart(w)->Counts(), stats.gradeCounts);
    // The operations chart shows the share of the class's points per
    // exercise: Bor's slip in the lower addition and Ana's in the upper
    // subtraction show there.
    const OperationChart::Shares& shares = Operations(w)->Percentages();
    const auto add = static_cast<std::size_t>(reader::Operation::Addition);
    const auto sub = static_cast<std::size_t>(reader::Operation::Subtraction);
    EXPECT_EQ(shares[add][0], reader::Share(stats.operations[add].upper));
    EXPECT_LT(*shares[add][1], 100);
    EXPECT_LT(*shares[sub][0], 100);
    EXPECT_EQ(*shares[sub][1], 100);
    EXPECT_TRUE(Operations(w)->accessibleDescription().startsWith(
        QStringLiteral("Seštevanje: zgornji račun %1 %, spodnji račun %2 %")
            .arg(reader::CommaFixed2(*shares[add][0]), reader::CommaFixed2(*shares[add][1]))))
        << Operations(w)->accessibleDescription().toStdString();

    // The export is what the table shows: this class, in the order shown.
    Table(w)->sortByColumn(Col(ColumnId::Name), Qt::DescendingOrder);
    dialogs_.csvFile = root_ + "/5b.csv";
    ExportButton(w)->click();
    const QStringList lines = QString::fromUtf8(test::ReadFile(dialogs_.csvFile)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Bor Kos 5.b;"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Ana Mlakar 5b;"))) << lines[2].toStdString();

    // The reports without a class, then every class again.
    ClassBox(w)->setCurrentIndex(3);
    EXPECT_EQ(Column(w, Col(ColumnId::Name)), (QStringList{"Žiga Kos"}));
    ClassBox(w)->setCurrentIndex(0);
    EXPECT_EQ(Proxy(w).rowCount(), 6);
}

// Printed or saved as PDF: the class shown, its summary and both charts on
// A4, and what the page shows: the folder, the class, whether each pupil
// counts once, and when it was printed or saved.
TEST_F(OverviewWindowTest, PrintsAndSavesWhatIsShown)
{
    test::WriteFile(root_ + "/5b/bor.pdf",
                    test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {.name = "Bor Kos 5.b", .seed = 4}).pdf);
    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);
    ClassBox(w)->setCurrentIndex(ClassBox(w)->findText(QStringLiteral("5.b")));

    PrintButton(w)->click();
    EXPECT_TRUE(dialogs_.errors.isEmpty());
    dialogs_.pdfFile = root_ + QStringLiteral("/pregled");
    PdfButton(w)->click();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(u'\n').toStdString();
    const QByteArray saved = test::ReadFile(root_ + QStringLiteral("/pregled.pdf"));
    EXPECT_EQ(w.statusBar()->currentMessage(),
              QStringLiteral("PDF je shranjen v »%1«.").arg(QDir::toNativeSeparators(root_ + "/pregled.pdf")));

    for (const auto& [pdf, made] : {std::pair{dialogs_.printed, "Natisnjeno"}, std::pair{saved, "Shranjeno"}}) {
        const QString text = PdfText(pdf);
        for (const QString& line : {QStringLiteral("Mapa: ") + root_, QStringLiteral("Razred: 5.b"),
                                    QStringLiteral("Samo zadnji poskus vsakega učenca"),
                                    QString::fromUtf8(made) + QStringLiteral(" 14. 3. 2026 ob 15:04")})
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1 učenec, 1 poročilo od 4"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Bor Kos 5.b"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Žiga Kos"))) << "only the class shown";
        EXPECT_TRUE(text.contains(QStringLiteral("Točke po računskih operacijah")));
        EXPECT_TRUE(text.contains(QStringLiteral("zgornji račun (%)")));
    }
    // A4 portrait.
    EXPECT_TRUE(saved.contains("/MediaBox [0 0 595")) << saved.left(2000).toStdString();

    // The PDF is never written over an existing file.
    PdfButton(w)->click();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].startsWith(QStringLiteral("PDF ni bil shranjen")))
        << dialogs_.errors[0].toStdString();
    EXPECT_EQ(test::ReadFile(root_ + QStringLiteral("/pregled.pdf")), saved);

    // Every class and every attempt, printed again.
    ClassBox(w)->setCurrentIndex(0);
    LatestBox(w)->setChecked(false);
    PrintButton(w)->click();
    const QString text = PdfText(dialogs_.printed);
    for (const char* line : {"Razred: vsi razredi", "Vsi poskusi vsakega učenca"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

// The teacher's exports go where the teacher keeps documents, never into the
// folder the pupils save into unless the teacher goes there; the folder last
// chosen is proposed next time. An overview saved among the reports is the
// overview's own, named apart from the files that are no reports.
TEST_F(OverviewWindowTest, ExportsStayOutOfThePupilsFolder)
{
    QTemporaryDir documents;
    QTemporaryDir elsewhere;
    dialogs_.documents = documents.path();
    OverviewWindow w(dialogs_);
    w.show();
    ReadWithButton(w);

    dialogs_.csvFile = elsewhere.filePath(QStringLiteral("razred.csv"));
    ExportButton(w)->click();
    EXPECT_EQ(dialogs_.proposedCsv, documents.filePath(QStringLiteral("pregled razreda.csv")));
    ASSERT_TRUE(QFileInfo::exists(dialogs_.csvFile));
    // The teacher's choice is proposed next, for the PDF too, and kept.
    dialogs_.csvFile = root_ + QStringLiteral("/5a/razred.csv");  // the teacher goes into the pupils' folder
    ExportButton(w)->click();
    EXPECT_EQ(dialogs_.proposedCsv, elsewhere.filePath(QStringLiteral("pregled razreda.csv")));
    ASSERT_TRUE(QFileInfo::exists(dialogs_.csvFile));
    // That choice is not proposed again: it is inside the folder being read.
    dialogs_.pdfFile = root_ + QStringLiteral("/pregled.pdf");
    PdfButton(w)->click();
    EXPECT_EQ(dialogs_.proposedPdf, documents.filePath(QStringLiteral("pregled razreda.pdf")));
    ASSERT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(u'\n').toStdString();

    // Read again, the saved overview is named as the overview's own and not
    // counted among the skipped files; the CSV is passed over.
    ReadWithButton(w);
    EXPECT_EQ(Model(w).rowCount(), 3);
    QStringList listed;
    for (int i = 0; i < SkippedList(w)->count(); ++i)
        listed << SkippedList(w)->item(i)->text();
    EXPECT_EQ(listed, (QStringList{root_ + "/pokvarjena.pdf: datoteka je poškodovana ali ni PDF",
                                   root_ + "/pregled.pdf: pregled razreda, ki ga je shranil kvizomat-pregled"}));
    EXPECT_TRUE(SummaryLabel(w)->text().endsWith(QStringLiteral("Izpuščenih datotek: 1")))
        << SummaryLabel(w)->text().toStdString();
}

TEST_F(OverviewWindowTest, EnterOrADoubleClickOpensThePupilsPage)
{
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ReadWithButton(w);
    Table(w)->setCurrentIndex(Table(w)->model()->index(1, 0));
    QTest::keyClick(Table(w), Qt::Key_Return);
    ASSERT_NE(OpenedPupilPage(w), nullptr);
    EXPECT_TRUE(OpenedPupilPage(w)->isVisible());
    EXPECT_TRUE(dialogs_.opened.isEmpty());
    // The page's button opens the attempt's report.
    OpenedPupilPage(w)->findChild<QPushButton*>(QStringLiteral("pupilOpenButton"))->click();
    EXPECT_EQ(dialogs_.opened, (QStringList{root_ + "/5a/crt.pdf"}));
    const QRect cell = Table(w)->visualRect(Table(w)->model()->index(2, Col(ColumnId::Grade)));
    // A double click as the window system delivers it: a click, then the second press.
    QTest::mouseClick(Table(w)->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(Table(w)->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(OpenedPupilPage(w), nullptr);
    OpenedPupilPage(w)->findChild<QPushButton*>(QStringLiteral("pupilOpenButton"))->click();
    EXPECT_EQ(dialogs_.opened.size(), 2);
    EXPECT_EQ(dialogs_.opened.value(1), root_ + "/ziga.pdf");
    EXPECT_TRUE(dialogs_.errors.isEmpty());

    // Nothing on the desktop opens PDFs: the teacher is told.
    dialogs_.canOpen = false;
    OpenedPupilPage(w)->findChild<QPushButton*>(QStringLiteral("pupilOpenButton"))->click();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_TRUE(dialogs_.errors[0].startsWith(QStringLiteral("Poročila »"))) << dialogs_.errors[0].toStdString();
}

// Each operation's share in its own column; a share under the grade-2
// limit is marked in colour and with a sign, and said in words.
TEST_F(OverviewWindowTest, WeakOperationSharesAreMarkedAndSaid)
{
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ReadWithButton(w);
    const QAbstractItemModel* m = Table(w)->model();
    int cvetka = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, Col(ColumnId::Name)).data().toString() == QStringLiteral("Cvetka Novak"))
            cvetka = r;
    ASSERT_GE(cvetka, 0);
    // Her additions are right, her products left empty.
    const QModelIndex strong = m->index(cvetka, Col(ColumnId::Addition));
    const QModelIndex weak = m->index(cvetka, Col(ColumnId::Multiplication));
    EXPECT_EQ(strong.data().toString(), QStringLiteral("100,00"));
    EXPECT_FALSE(strong.data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(weak.data().toString(), QStringLiteral("0,00 !"));
    EXPECT_TRUE(weak.data(Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_EQ(weak.data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("0,00 %, pod mejo za oceno zadostno (45 %)"));
    EXPECT_EQ(m->headerData(Col(ColumnId::Multiplication), Qt::Horizontal).toString(), QStringLiteral("× %"));
    EXPECT_EQ(m->headerData(Col(ColumnId::Multiplication), Qt::Horizontal, Qt::AccessibleTextRole).toString(),
              QStringLiteral("Množenje %"));
    // The columns sort by the share, not by its text.
    Table(w)->sortByColumn(Col(ColumnId::Multiplication), Qt::DescendingOrder);
    EXPECT_EQ(m->index(0, Col(ColumnId::Multiplication)).data().toString(), QStringLiteral("100,00"));
}

// The class list: who has not handed in, in its list, the summary, the CSV
// and the printout; a report whose pupil is not on it says so; the list is
// kept for the folder; the grades for the online classroom name whom they
// leave out. A wrong answer that a known error gives is tallied for the class.
TEST_F(OverviewWindowTest, ClassListErrorsAndGradesForTheOnlineClassroom)
{
    ExerciseSet exercises;
    for (std::size_t i = 0; i < kExerciseCount; ++i)
        exercises[i] = {12, 3};
    exercises.add0 = {95, 17};
    test::WriteFile(root_ + QStringLiteral("/5a/ana.pdf"),
                    test::MakeReportIn(
                        QLocale(QStringLiteral("sl_SI")),
                        {.name = "Ana Novak 5.a", .seed = 5, .everyBox = QStringLiteral("2"), .exercises = exercises})
                        .pdf);
    const QString list = root_ + QStringLiteral("/../seznam-razreda.csv");
    test::WriteFile(list, "Ime;Priimek;E-po\xc5\xa1ta\n\xc5\xbdiga;Kos;ziga@sola.si\nCvetka;Novak;\n"
                          "Ana;Novak;ana@sola.si\nEva;Horvat;eva@sola.si\n");
    const auto cleanUp = qScopeGuard([&] { QFile::remove(list); });

    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ReadWithButton(w);
    EXPECT_EQ(MissingList(w)->item(0)->text(), QStringLiteral("Seznam razreda ni odprt."));
    QStringList tally;
    for (int i = 0; i < ErrorsList(w)->count(); ++i)
        tally << ErrorsList(w)->item(i)->text();
    EXPECT_EQ(tally, (QStringList{"1 učenec: pozablja prenos pri seštevanju (Ana Novak 5.a)"}));

    dialogs_.classListFile = list;
    ClassListButton(w)->click();
    ASSERT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join(u'\n').toStdString();
    QStringList missing;
    for (int i = 0; i < MissingList(w)->count(); ++i)
        missing << MissingList(w)->item(i)->text();
    EXPECT_EQ(missing, (QStringList{"Eva Horvat"}));
    EXPECT_TRUE(SummaryLabel(w)->text().endsWith(QStringLiteral("Niso oddali: 1")))
        << SummaryLabel(w)->text().toStdString();
    const QStringList names = Column(w, Col(ColumnId::Name));
    EXPECT_TRUE(names.contains(QStringLiteral("Črt Zupan (ni na seznamu)"))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Žiga Kos")));

    dialogs_.csvFile = root_ + QStringLiteral("/../razred.csv");
    const auto csvGone = qScopeGuard([&] { QFile::remove(dialogs_.csvFile); });
    ExportButton(w)->click();
    const QString csv = QString::fromUtf8(test::ReadFile(dialogs_.csvFile));
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\nEva Horvat;"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(";pozablja prenos pri seštevanju;na seznamu\r\n"))) << csv.toStdString();

    PrintButton(w)->click();
    const QString printed = PdfText(dialogs_.printed).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Niso oddali: Eva Horvat"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1 učenec: pozablja prenos pri seštevanju (Ana Novak 5.a)")))
        << printed.toStdString();

    // Grades: Cvetka has no e-mail address and Črt is not on the list.
    dialogs_.gradesFile = OverviewDialogs::GradesFile{root_ + QStringLiteral("/../ocene"), true};
    const auto gradesGone = qScopeGuard([&] { QFile::remove(root_ + QStringLiteral("/../ocene.csv")); });
    GradesButton(w)->click();
    const QString grades = QString::fromUtf8(test::ReadFile(root_ + QStringLiteral("/../ocene.csv")));
    EXPECT_TRUE(grades.startsWith(QStringLiteral("Email address,Kvizomat "))) << grades.toStdString();
    EXPECT_TRUE(grades.contains(QStringLiteral("\nziga@sola.si,5\n"))) << grades.toStdString();
    ASSERT_EQ(dialogs_.errors.size(), 1);
    EXPECT_EQ(dialogs_.errors[0], QStringLiteral("V izvozu za spletno učilnico ni teh učencev:\n"
                                                 "Cvetka Novak: na seznamu nima e-pošte\n"
                                                 "Črt Zupan: ni na seznamu razreda"));

    // The next start, on the same folder, opens the same list.
    OverviewWindow again(dialogs_);
    again.show();
    ReadWithButton(again);
    EXPECT_EQ(MissingList(again)->item(0)->text(), QStringLiteral("Eva Horvat"));
}

#if !defined(_WIN32)
// Who handed each report in, where reports come from more than one account:
// a second attempt under Žiga's name from another account marks Žiga, and
// the account that handed in under Žiga's, Cvetka's and Črt's names is
// marked too; the summary counts both. Where one account wrote every file
// the column is not shown.
TEST_F(OverviewWindowTest, TheAccountThatHandedInEachReport)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another account";
    OverviewWindow w(dialogs_);
    ReadWithButton(w);
    EXPECT_EQ(Table(w)->model()->columnCount(), Col(ColumnId::Owner));

    const QString second = root_ + QStringLiteral("/ziga-2.pdf");
    test::WriteFile(second, test::MakeReportIn(
                                QLocale(QStringLiteral("sl_SI")),
                                {.name = "Žiga Kos", .seed = 4, .now = QDateTime(QDate(2026, 3, 15), QTime(9, 0, 0))})
                                .pdf);
    ASSERT_EQ(::chown(QFile::encodeName(second).constData(), 65534, 65534), 0);  // nobody
    ReadWithButton(w);
    EXPECT_EQ(Table(w)->model()->columnCount(), Col(ColumnId::Owner) + 1);
    const QAbstractItemModel* m = Table(w)->model();
    QStringList owners;
    for (int r = 0; r < m->rowCount(); ++r)
        owners << m->index(r, Col(ColumnId::Name)).data().toString() + u'|'
                      + m->index(r, Col(ColumnId::Owner)).data().toString();
    owners.sort();
    // Only the latest attempts are shown at first: Žiga's from the other account.
    EXPECT_EQ(owners,
              (QStringList{QStringLiteral("Cvetka Novak|root (več imen)"), QStringLiteral("Črt Zupan|root (več imen)"),
                           QStringLiteral("Žiga Kos|nobody (več računov)")}))
        << owners.join(u'\n').toStdString();
    const int ziga = static_cast<int>(owners.size()) - 1;
    EXPECT_EQ(m->index(ziga, Col(ColumnId::Owner)).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Poročila tega učenca so oddana iz več računov."));
    EXPECT_TRUE(
        SummaryLabel(w)->text().contains(QStringLiteral("   Učencev z več računi: 1   Računov z več učenci: 1")))
        << SummaryLabel(w)->text().toStdString();
}
#endif

// At the size the window opens with, every column of a class shows whole.
TEST_F(OverviewWindowTest, TheColumnsFit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteClassFolder(dir.path(), 25));
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ReadWithButton(w, dir.path());
    const QHeaderView* header = Table(w)->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), static_cast<const QAbstractItemView*>(Table(w))->sizeHintForColumn(c)) << c;
    EXPECT_LE(header->length(), Table(w)->viewport()->width());
    EXPECT_EQ(Table(w)->horizontalScrollBar()->maximum(), 0);
}

// Under a dark desktop theme every text of the overview, the charts' too,
// stands on a ground of the same theme and can be read.
TEST_F(OverviewWindowTest, EveryTextIsReadableUnderADarkTheme)
{
    const test::ScopedDarkTheme dark;
    OverviewWindow w(dialogs_);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ReadWithButton(w);
    Table(w)->selectRow(0);
    std::vector<test::TextOnGround> pairs = test::TextsOnGrounds(&w);
    const std::initializer_list<const ClassChart*> charts = {Chart(w), Operations(w)};
    for (const ClassChart* chart : charts)
        pairs.push_back({chart->accessibleName(), chart->palette().color(QPalette::WindowText), test::GroundOf(chart)});
    ASSERT_GT(pairs.size(), 10u);
    for (const test::TextOnGround& pair : pairs) {
        SCOPED_TRACE(pair.where.toStdString() + " " + pair.text.name().toStdString() + " on "
                     + pair.ground.name().toStdString());
        EXPECT_GE(test::ContrastRatio(pair.text, pair.ground), 4.5);
    }
}

}  // namespace
}  // namespace kvizomat::teacher
