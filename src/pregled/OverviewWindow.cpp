// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewWindow.h"

#include "ClassSummary.h"
#include "GradeChart.h"
#include "OverviewDialogs.h"
#include "ReaderWorker.h"
#include "ReportTableModel.h"
#include "ShownName.h"
#include "report/ReportFile.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kvizomat::pregled {

namespace {

// Finding the files and reading them, on the worker thread; the PDFs
// themselves are read in the reader's worker process, which a cancel kills
// at once. Progress counts files read; the range is set once the folders
// have been searched.
void ReadInBackground(QPromise<overview::ClassReading>& promise, const QStringList& folders,
                      const std::shared_ptr<overview::ReadingCancel>& cancel)
{
    // The search asks the shared cancel through this callback, so a cancel can reach it before the
    // first file is read.
    const overview::FolderSearch search =
        overview::FindReports(folders, [&cancel] { return cancel->IsCancelled(); });
    // Replaces the 0 to 0 range set by ReadFolders, which shows a busy bar; with 30 files the bar
    // now counts up to 30.
    promise.setProgressRange(0, static_cast<int>(search.files.size()));
    overview::ClassReading reading = overview::ReadReports(
        search.files,
        [&promise](int done) {
            // Called with the number of files done. The answer false asks the reader to stop, and
            // follows from the future's own cancel; the ReadingCancel passed below is the second
            // way to the same end.
            promise.setProgressValue(done);
            return !promise.isCanceled();
        },
        cancel.get());
    // Leaving without a result is the signal itself: ShowReading treats a future with no result as
    // a cancelled reading.
    if (cancel->IsCancelled())
        return;
    // Everything goes in at the front, so the order is built backwards. Unreadable folders A and
    // B, one entry s from the search and one file f from the reading end up as B, A, s, f.
    reading.skipped.insert(reading.skipped.begin(), search.skipped.begin(), search.skipped.end());
    for (const QString& folder : search.unreadableFolders)
        reading.skipped.insert(reading.skipped.begin(),
                               {overview::ShownName(QFile::encodeName(folder)),
                                QStringLiteral("mape ni mogoče prebrati")});
    // The summary shows one figure for both kinds: two folders skipped in the search and one
    // unreadable folder make 3.
    reading.skippedFolders = search.skippedFolders + static_cast<int>(search.unreadableFolders.size());
    // An unreadable folder rules this out, since reports may lie in it; only a search that could
    // open the named folders may say there are none.
    reading.nothingFound = search.files.empty() && search.unreadableFolders.isEmpty();
    if (!reading.cancelled)
        promise.addResult(std::move(reading));
}

// The buddy takes the focus when the label's mnemonic is pressed: the "&d" in the heading of the
// skipped files leads to their list. The label has no parent until a layout adopts it.
QLabel* Heading(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

OverviewWindow::OverviewWindow(OverviewDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("Kvizomat – pregled razreda"));

    folderButton_ = new QPushButton(QStringLiteral("&Izberi mapo …"));
    folderButton_->setAccessibleName(QStringLiteral("Izberi mapo s poročili"));
    folderLabel_ = new QLabel(QStringLiteral("Mapa s poročili še ni izbrana."));
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel_->setAccessibleName(QStringLiteral("Izbrana mapa"));
    exportButton_ = new QPushButton(QStringLiteral("Izvozi &CSV"));
    exportButton_->setAccessibleName(QStringLiteral("Izvozi CSV"));
    exportButton_->setEnabled(false);

    progress_ = new QProgressBar;
    progress_->setAccessibleName(QStringLiteral("Branje poročil"));
    // %v is the value and %m the maximum, so the third of twenty files reads "3 od 20".
    progress_->setFormat(QStringLiteral("%v od %m"));
    cancelButton_ = new QPushButton(QStringLiteral("&Prekliči"));
    cancelButton_->setAccessibleName(QStringLiteral("Prekliči branje"));

    summary_ = new QLabel(QStringLiteral("Poročil: 0"));
    summary_->setAccessibleName(QStringLiteral("Povzetek razreda"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // The table looks at the proxy, so a click on a header reorders only the view. The model keeps
    // the name order ShowReading gave it, and ExportCsv writes that order.
    model_ = new ReportTableModel(this);
    proxy_ = new ReportSortProxy(this);
    proxy_->setSourceModel(model_);
    table_ = new QTableView;
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next widget instead of walking through its cells, which
    // the tab order set below relies on.
    table_->setTabKeyNavigation(false);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(QStringLiteral("Poročila učencev"));

    chart_ = new GradeChart;
    skippedList_ = new QListWidget;
    skippedList_->setAccessibleName(QStringLiteral("Izpuščene datoteke"));
    skippedList_->setWordWrap(true);

    // The widgets were created without a parent. The layouts and the splitter give them one, and
    // setCentralWidget ties the whole tree to the window, which deletes it.
    auto* top = new QHBoxLayout;
    top->addWidget(folderButton_);
    top->addWidget(folderLabel_, 1);
    top->addWidget(exportButton_);
    auto* reading = new QHBoxLayout;
    reading->addWidget(progress_, 1);
    reading->addWidget(cancelButton_);

    auto* tableBox = new QWidget;
    auto* tableLayout = new QVBoxLayout(tableBox);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(summary_);
    tableLayout->addWidget(table_, 1);
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(Heading(QStringLiteral("Ocene"), chart_));
    sideLayout->addWidget(chart_, 1);
    sideLayout->addWidget(Heading(QStringLiteral("Izpuščene &datoteke"), skippedList_));
    sideLayout->addWidget(skippedList_, 1);
    auto* split = new QSplitter;
    split->addWidget(tableBox);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(reading);
    layout->addWidget(split, 1);
    setCentralWidget(central);
    // Has to follow setCentralWidget: a tab order can be set only between widgets that are in the
    // same window.
    setTabOrder(folderButton_, exportButton_);
    setTabOrder(exportButton_, cancelButton_);
    setTabOrder(cancelButton_, table_);
    setTabOrder(table_, skippedList_);
    // Gives the idle state: progress bar and cancel button hidden, export disabled because the
    // model has no rows.
    SetReading(false);
    resize(1240, 680);

    // Ctrl+O as in every program that opens something; Ctrl+Q closes.
    auto* open = new QShortcut(QKeySequence::Open, this);
    // Goes through the button's click, so the shortcut and the mouse share one path to
    // ChooseFolder.
    connect(open, &QShortcut::activated, folderButton_, &QPushButton::click);
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    connect(folderButton_, &QPushButton::clicked, this, &OverviewWindow::ChooseFolder);
    connect(cancelButton_, &QPushButton::clicked, this, &OverviewWindow::CancelReading);
    connect(exportButton_, &QPushButton::clicked, this, &OverviewWindow::ExportCsv);
    // The watcher emits in the window's thread although the worker reports from its own, so the
    // widgets are touched only where Qt allows it. The connections are made before any future is
    // set, so no signal is missed.
    connect(&watcher_, &QFutureWatcherBase::progressRangeChanged, progress_, &QProgressBar::setRange);
    connect(&watcher_, &QFutureWatcherBase::progressValueChanged, progress_, &QProgressBar::setValue);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &OverviewWindow::ShowReading);
}

OverviewWindow::~OverviewWindow()
{
    // The worker holds nothing of the window, but it must not outlive it; the
    // cancel kills the reader's process, so this wait is short whatever file
    // is being read.
    watcher_.disconnect(this);
    StopReading();
}

// Blocks until the worker has returned, unlike CancelReading, which only asks. Both cancels have
// to come before the wait; otherwise it would last as long as the reading.
void OverviewWindow::StopReading()
{
    // Null until the first ReadFolders.
    if (cancel_)
        cancel_->Cancel();
    watcher_.cancel();
    watcher_.waitForFinished();
}

bool OverviewWindow::IsReading() const
{
    return watcher_.isRunning();
}

void OverviewWindow::ReadFolders(const QStringList& folders)
{
    // The old reading's finished signal must not reach ShowReading, which would announce a
    // cancelled reading over the new one. The connection is made again once the worker has
    // stopped; the two to the progress bar are not affected, as their receiver is another object.
    if (IsReading()) {
        watcher_.disconnect(this);
        StopReading();
        connect(&watcher_, &QFutureWatcherBase::finished, this, &OverviewWindow::ShowReading);
    }
    folders_ = folders;
    QStringList shown;
    for (const QString& f : folders)
        shown << QDir::toNativeSeparators(f);
    folderLabel_->setText(shown.join(QStringLiteral(", ")));
    model_->SetRecords({});
    skippedList_->clear();
    chart_->SetCounts({});
    summary_->setText(QStringLiteral("Berem poročila …"));
    // An equal minimum and maximum make a busy bar, shown while the number of files is unknown.
    progress_->setRange(0, 0);
    progress_->setValue(0);
    SetReading(true);
    // Each reading gets its own, since the previous one may already be cancelled. The pointer is
    // shared because the worker uses the object as well.
    cancel_ = std::make_shared<overview::ReadingCancel>();
    // run() stores copies of its arguments, so the worker's references point to those copies and
    // not to this window's members.
    watcher_.setFuture(QtConcurrent::run(&ReadInBackground, folders, cancel_));
}

void OverviewWindow::SetReading(bool reading)
{
    progress_->setVisible(reading);
    cancelButton_->setVisible(reading);
    // Depends on the model's row count at this moment, so ShowReading fills the model before it
    // calls this.
    exportButton_->setEnabled(!reading && model_->rowCount() > 0);
    // The button is hidden again when the reading ends, and ShowReading then moves the focus on to
    // the table or the folder button.
    if (reading)
        cancelButton_->setFocus();
}

void OverviewWindow::ChooseFolder()
{
    const QString start = folders_.isEmpty() ? QDir::homePath() : folders_.first();
    const QString folder = dialogs_.ChooseFolder(this, start);
    // An empty answer means no folder was chosen; what is shown stays as it is.
    if (!folder.isEmpty())
        ReadFolders({folder});
}

// Returns at once. The window goes back to its idle state later, when the finished signal brings
// ShowReading.
void OverviewWindow::CancelReading()
{
    if (cancel_)
        cancel_->Cancel();
    watcher_.cancel();
}

void OverviewWindow::ShowReading()
{
    const QFuture<overview::ClassReading> future = watcher_.future();
    // Covers both ends of a cancel: the future marked as cancelled, and a worker that returned
    // without adding a result. result() below may be called only when there is one.
    if (future.isCanceled() || future.resultCount() == 0) {
        summary_->setText(QStringLiteral("Branje je bilo preklicano. Izberite mapo znova."));
        summary_->setAccessibleDescription(summary_->text());
        SetReading(false);
        folderButton_->setFocus();
        emit readingFinished();
        return;
    }
    overview::ClassReading reading = future.result();
    overview::SortByName(reading.records);
    // Has to come before the next line, which moves the records into the model; after that only
    // the other fields of the reading may be used.
    const overview::ClassStats stats = overview::Summarise(reading.records);
    model_->SetRecords(std::move(reading.records));
    chart_->SetCounts(stats.gradeCounts);
    for (const overview::SkippedFile& s : reading.skipped)
        skippedList_->addItem(QDir::toNativeSeparators(s.file) + QStringLiteral(": ") + s.reason);
    // Parts with nothing to tell are left out. With 24 reports and 2 skipped entries the line has
    // "Poročil: 24", the average and "Izpuščenih datotek: 2"; with no reports there is no average.
    QString text = reading.nothingFound ? overview::NoReportsReason()
                                        : QStringLiteral("Poročil: %1").arg(stats.reports);
    if (stats.reports > 0)
        text += QStringLiteral("   Povprečje razreda: %1 %").arg(overview::CommaFixed2(stats.averagePercent));
    if (!reading.skipped.empty())
        text += QStringLiteral("   Izpuščenih datotek: %1").arg(reading.skipped.size());
    if (reading.skippedFolders > 0)
        text += QStringLiteral("   Neprebranih map: %1").arg(reading.skippedFolders);

    summary_->setText(text);
    summary_->setAccessibleDescription(text);
    SetReading(false);
    table_->setFocus();
    emit readingFinished();
}

void OverviewWindow::ExportCsv()
{
    // The button is disabled for an empty model, but the slot keeps the rule on its own too.
    if (model_->rowCount() == 0)
        return;
    const QString folder = folders_.isEmpty() ? QDir::homePath() : folders_.first();
    const QString path =
        dialogs_.ChooseCsvFile(this, QDir(folder).filePath(QStringLiteral("pregled razreda.csv")));
    if (path.isEmpty())
        return;
    // Takes the model's records, not the proxy's rows, so sorting the table leaves the CSV's order
    // alone. Only a failure is told to the teacher.
    const WriteResult written = WriteReportFile(path, overview::CsvBytes(model_->Records()));
    if (!written.ok)
        dialogs_.ShowError(this, written.errorText);
}

}  // namespace kvizomat::pregled
