// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewWindow.h"

#include "reader/ClassSummary.h"
#include "reader/CommaNumbers.h"
#include "GradeChart.h"
#include "OperationChart.h"
#include "OverviewCommandLine.h"
#include "OverviewDialogs.h"
#include "reader/ReaderProcess.h"
#include "OverviewPage.h"
#include "reader/PdfText.h"
#include "ReportTableModel.h"
#include "reader/ShownName.h"
#include "report/ReportFile.h"

#include <memory>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QListWidget>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>

namespace kvizomat::teacher {

namespace {

// Finding the files and reading them, on the worker thread; the folders are
// searched and the PDFs read in the reader's worker process, which a cancel
// kills at once, even in a listing that never returns. Progress counts files read; the range is set once the folders
// have been searched.
void ReadInBackground(QPromise<reader::ClassReading>& promise, const QStringList& folders,
                      const std::shared_ptr<reader::ReadingCancel>& cancel,
                      const std::optional<GradingScale>& schoolScale)
{
    const std::optional<reader::FolderSearch> search = reader::SearchFolders(folders, cancel.get());
    if (!search)
        return;
    promise.setProgressRange(0, static_cast<int>(search->files.size()));
    reader::ClassReading reading = reader::ReadClass(
        *search,
        [&promise](int done) {
            promise.setProgressValue(done);
            return !promise.isCanceled();
        },
        cancel.get(), schoolScale);
    if (!reading.cancelled && !cancel->IsCancelled())
        promise.addResult(std::move(reading));
}

QLabel* Heading(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QWidget* Titled(QLabel* heading, QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addWidget(content, 1);
    return box;
}

// The teacher's choices the window keeps from one start to the next.
const QString kLatestOnlyKey = QStringLiteral("latestAttemptOnly");
const QString kExportFolderKey = QStringLiteral("exportFolder");

// "pregled razreda.csv" in the folder, or "pregled razreda 2.csv" and so on
// when that is taken.
QString FreeName(const QString& folder, const QString& suffix)
{
    const QDir dir(folder);
    QString path = dir.filePath(QStringLiteral("pregled razreda.") + suffix);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("pregled razreda %1.").arg(n) + suffix);
    return path;
}

// The chosen name, with the suffix added when it has none.
QString WithSuffix(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + suffix : path;
}

// The class box's choice: nothing for every class, else the class, an empty
// text for the reports without one.
std::optional<QString> ChosenClass(const QComboBox& box)
{
    const QVariant data = box.currentData();
    if (!data.isValid())
        return std::nullopt;
    return data.toString();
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
    printButton_ = new QPushButton(QStringLiteral("&Natisni …"));
    printButton_->setAccessibleName(QStringLiteral("Natisni pregled"));
    printButton_->setVisible(dialogs_.CanPrint());
    pdfButton_ = new QPushButton(QStringLiteral("&Shrani PDF …"));
    pdfButton_->setAccessibleName(QStringLiteral("Shrani pregled kot PDF"));

    progress_ = new QProgressBar;
    progress_->setAccessibleName(QStringLiteral("Branje poročil"));
    progress_->setFormat(QStringLiteral("%v od %m"));
    cancelButton_ = new QPushButton(QStringLiteral("&Prekliči"));
    cancelButton_->setAccessibleName(QStringLiteral("Prekliči branje"));

    summary_ = new QLabel(QStringLiteral("Poročil: 0"));
    summary_->setAccessibleName(QStringLiteral("Povzetek razreda"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    model_ = new ReportTableModel(this);
    proxy_ = new ReportSortProxy(this);
    proxy_->setSourceModel(model_);
    table_ = new QTableView;
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(QStringLiteral("Poročila učencev"));

    table_->setToolTip(QStringLiteral("Dvoklik ali Enter odpre poročilo."));

    classBox_ = new QComboBox;
    classBox_->setAccessibleName(QStringLiteral("Razred"));
    classBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* classLabel = new QLabel(QStringLiteral("&Razred:"));
    classLabel->setBuddy(classBox_);
    latestBox_ = new QCheckBox(QStringLiteral("Samo &zadnji poskus vsakega učenca"));
    latestBox_->setAccessibleName(QStringLiteral("Samo zadnji poskus vsakega učenca"));
    // Each pupil once, unless the teacher last chose every attempt.
    const QVariant latest = dialogs_.Remembered(kLatestOnlyKey);
    latestBox_->setChecked(latest.isValid() ? latest.toBool() : true);
    proxy_->SetLatestOnly(latestBox_->isChecked());
    FillClassBox();

    chart_ = new GradeChart;
    operations_ = new OperationChart;
    skippedList_ = new QListWidget;
    skippedList_->setAccessibleName(QStringLiteral("Izpuščene datoteke"));
    skippedList_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(folderButton_);
    top->addWidget(folderLabel_, 1);
    top->addWidget(printButton_);
    top->addWidget(pdfButton_);
    top->addWidget(exportButton_);
    auto* filter = new QHBoxLayout;
    filter->addWidget(classLabel);
    filter->addWidget(classBox_);
    filter->addSpacing(fontMetrics().height());
    filter->addWidget(latestBox_);
    filter->addStretch(1);
    auto* reading = new QHBoxLayout;
    reading->addWidget(progress_, 1);
    reading->addWidget(cancelButton_);

    // The table across the whole width, so that its columns fit; the two
    // charts side by side and the skipped files under it.
    auto* tableBox = new QWidget;
    auto* tableLayout = new QVBoxLayout(tableBox);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(summary_);
    tableLayout->addWidget(table_, 1);
    auto* bottom = new QSplitter(Qt::Horizontal);
    bottom->addWidget(Titled(Heading(QStringLiteral("Ocene"), chart_), chart_));
    bottom->addWidget(Titled(Heading(QStringLiteral("Točke po računskih operacijah"), operations_), operations_));
    bottom->addWidget(Titled(Heading(QStringLiteral("Izpuščene &datoteke"), skippedList_), skippedList_));
    bottom->setStretchFactor(0, 2);
    bottom->setStretchFactor(1, 3);
    bottom->setStretchFactor(2, 3);
    bottom->setChildrenCollapsible(false);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(tableBox);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(filter);
    layout->addLayout(reading);
    layout->addWidget(split, 1);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
    setTabOrder(folderButton_, printButton_);
    setTabOrder(printButton_, pdfButton_);
    setTabOrder(pdfButton_, exportButton_);
    setTabOrder(exportButton_, classBox_);
    setTabOrder(classBox_, latestBox_);
    setTabOrder(latestBox_, cancelButton_);
    setTabOrder(cancelButton_, table_);
    // Under the table, left to right as they are seen.
    setTabOrder(table_, chart_);
    setTabOrder(chart_, operations_);
    setTabOrder(operations_, skippedList_);
    SetReading(false);
    resize(1240, 760);

    // Ctrl+O as in every program that opens something; Ctrl+Q closes.
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, folderButton_, &QPushButton::click);
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    connect(folderButton_, &QPushButton::clicked, this, &OverviewWindow::ChooseFolder);
    connect(cancelButton_, &QPushButton::clicked, this, &OverviewWindow::CancelReading);
    connect(exportButton_, &QPushButton::clicked, this, &OverviewWindow::ExportCsv);
    connect(printButton_, &QPushButton::clicked, this, &OverviewWindow::Print);
    connect(pdfButton_, &QPushButton::clicked, this, &OverviewWindow::SavePdf);
    connect(table_, &QAbstractItemView::activated, this, &OverviewWindow::OpenReport);
    connect(classBox_, &QComboBox::currentIndexChanged, this, &OverviewWindow::ApplyFilter);
    connect(latestBox_, &QCheckBox::toggled, this, &OverviewWindow::ApplyFilter);
    connect(latestBox_, &QCheckBox::toggled, this,
            [this](bool latestOnly) { dialogs_.Remember(kLatestOnlyKey, latestOnly); });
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

void OverviewWindow::StopReading()
{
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
    FillClassBox();
    skippedList_->clear();
    chart_->SetCounts({});
    operations_->SetPoints({});
    statusBar()->clearMessage();
    summary_->setText(QStringLiteral("Berem poročila …"));
    progress_->setRange(0, 0);
    progress_->setValue(0);
    SetReading(true);
    cancel_ = std::make_shared<reader::ReadingCancel>();
    watcher_.setFuture(QtConcurrent::run(&ReadInBackground, folders, cancel_, schoolScale_));
}

void OverviewWindow::SetReading(bool reading)
{
    progress_->setVisible(reading);
    cancelButton_->setVisible(reading);
    EnableOutputs();
    if (reading)
        cancelButton_->setFocus();
}

void OverviewWindow::ChooseFolder()
{
    const QString start = folders_.isEmpty() ? QDir::homePath() : folders_.first();
    const QString folder = dialogs_.ChooseFolder(this, start);
    if (!folder.isEmpty())
        ReadFolders({folder});
}

void OverviewWindow::CancelReading()
{
    if (cancel_)
        cancel_->Cancel();
    watcher_.cancel();
}

void OverviewWindow::ShowReading()
{
    const QFuture<reader::ClassReading> future = watcher_.future();
    if (future.isCanceled() || future.resultCount() == 0) {
        summary_->setText(QStringLiteral("Branje je bilo preklicano. Izberite mapo znova."));
        summary_->setAccessibleDescription(summary_->text());
        SetReading(false);
        folderButton_->setFocus();
        emit readingFinished();
        return;
    }
    reader::ClassReading reading = future.result();
    copies_ = reading.copies;
    skipped_ = static_cast<int>(reading.skipped.size());
    for (const reader::SkippedFile& s : reading.skipped)
        skippedList_->addItem(QDir::toNativeSeparators(s.file) + QStringLiteral(": ") + s.reason);
    skippedFolders_ = reading.skippedFolders;
    nothingFound_ = reading.nothingFound;
    for (const reader::ReportRecord& r : reading.records)
        for (const QString& copy : r.copies)
            skippedList_->addItem(QDir::toNativeSeparators(copy) + QStringLiteral(": ")
                                  + reader::CopyReason(QDir::toNativeSeparators(r.file)));
    // Further names of a file read once, and the overview's own saved PDFs:
    // not faults, named after them.
    for (const std::vector<reader::SkippedFile>* apart : {&reading.sameFiles, &reading.exports})
        for (const reader::SkippedFile& s : *apart)
            skippedList_->addItem(QDir::toNativeSeparators(s.file) + QStringLiteral(": ") + s.reason);
    model_->SetRecords(std::move(reading.records));
    FillClassBox();
    ShowFigures();
    SetReading(false);
    WidenToFitColumns();
    table_->setFocus();
    emit readingFinished();
}

void OverviewWindow::FillClassBox()
{
    // The choice survives a new reading when the class is still there.
    const std::optional<QString> chosen = ChosenClass(*classBox_);
    QStringList classes;
    bool without = false;
    for (const reader::ReportRecord& r : model_->Records()) {
        if (r.className.isEmpty())
            without = true;
        else if (!classes.contains(r.className))
            classes << r.className;
    }
    std::sort(classes.begin(), classes.end(),
              [](const QString& a, const QString& b) { return reader::CompareNames(a, b) < 0; });
    const QSignalBlocker quiet(classBox_);
    classBox_->clear();
    classBox_->addItem(QStringLiteral("vsi razredi"));
    for (const QString& c : classes)
        classBox_->addItem(c, c);
    if (without && !classes.isEmpty())
        classBox_->addItem(QStringLiteral("brez razreda"), QStringLiteral(""));
    const int again = chosen ? classBox_->findData(*chosen) : -1;
    classBox_->setCurrentIndex(again >= 0 ? again : 0);
    classBox_->setEnabled(classBox_->count() > 1);
    proxy_->SetClassFilter(ChosenClass(*classBox_));
}

void OverviewWindow::ApplyFilter()
{
    proxy_->SetClassFilter(ChosenClass(*classBox_));
    proxy_->SetLatestOnly(latestBox_->isChecked());
    ShowFigures();
    EnableOutputs();
}

void OverviewWindow::EnableOutputs()
{
    const bool any = !IsReading() && proxy_->rowCount() > 0;
    for (QPushButton* b : {exportButton_, printButton_, pdfButton_})
        b->setEnabled(any);
}

// The figures of the rows the table shows.
void OverviewWindow::ShowFigures()
{
    const std::vector<const reader::ReportRecord*> shown = proxy_->VisibleRecords();
    const reader::ClassStats stats = reader::Summarise(shown);
    chart_->SetCounts(stats.gradeCounts);
    operations_->SetPoints(stats.operations);
    // Pupils and reports of the class chosen, whether or not only the latest
    // attempts are shown: "15 učencev, 17 poročil".
    int pupils = 0;
    int reports = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (!proxy_->InChosenClass(row))
            continue;
        ++reports;
        pupils += model_->IsLatest(row) ? 1 : 0;
    }
    QString text = nothingFound_ ? reader::NoReportsReason() : reader::PupilsAndReports(pupils, reports);
    if (!nothingFound_ && reports < model_->rowCount())
        text += QStringLiteral(" od %1").arg(model_->rowCount());
    if (stats.reports > 0)
        text += QStringLiteral("   Povprečje razreda: %1 %").arg(reader::CommaFixed2(stats.averagePercent));
    text += reader::HandInCounts(shown);
    if (copies_ > 0)
        text += QStringLiteral("   Kopij: %1").arg(copies_);
    if (skipped_ > 0)
        text += QStringLiteral("   Izpuščenih datotek: %1").arg(skipped_);
    if (skippedFolders_ > 0)
        text += QStringLiteral("   Neprebranih map: %1").arg(skippedFolders_);
    summary_->setText(text);
    summary_->setAccessibleDescription(text);
    // The table has the focus: a screen reader reads the summary with it.
    table_->setAccessibleDescription(text);
}

// Every column whole at the size the window opens with; wider only as far
// as the screen allows.
void OverviewWindow::WidenToFitColumns()
{
    table_->resizeColumnsToContents();
    const QHeaderView* header = table_->horizontalHeader();
    int columns = 0;
    for (int c = 0; c < header->count(); ++c)
        columns += header->sectionSize(c);
    const int needed = columns + 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    const int missing = needed - table_->viewport()->width() - table_->verticalScrollBar()->width();
    if (missing <= 0)
        return;
    int widest = width() + missing;
    if (const QScreen* s = screen())
        widest = std::min(widest, s->availableGeometry().width() - (frameGeometry().width() - width()));
    if (widest > width())
        resize(widest, height());
}

void OverviewWindow::OpenReport(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString file = proxy_->RecordAt(index).file;
    if (!dialogs_.OpenReport(file))
        dialogs_.ShowError(this, QStringLiteral("Poročila »%1« ni bilo mogoče odpreti: na računalniku ni "
                                                "programa za datoteke PDF.")
                                     .arg(QDir::toNativeSeparators(file)));
}

// The folder the teacher last saved an export into, else the teacher's
// documents, else home; never one of the folders being read (the folder the
// pupils save into) unless the teacher goes there in the dialog.
QString OverviewWindow::ExportFolder() const
{
    QStringList read;
    for (const QString& f : folders_)
        if (const QString canonical = QFileInfo(f).canonicalFilePath(); !canonical.isEmpty())
            read << canonical;
    const auto isRead = [&read](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return std::any_of(read.begin(), read.end(), [&canonical](const QString& r) {
            return canonical == r || canonical.startsWith(r.endsWith(u'/') ? r : r + u'/');
        });
    };
    const QString documents = dialogs_.DocumentsFolder();
    for (const QString& candidate : {dialogs_.Remembered(kExportFolderKey).toString(), documents, QDir::homePath()})
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir() && !isRead(candidate))
            return candidate;
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void OverviewWindow::RememberExportFolder(const QString& savedFile)
{
    dialogs_.Remember(kExportFolderKey, QFileInfo(savedFile).absolutePath());
}

void OverviewWindow::ExportCsv()
{
    if (proxy_->rowCount() == 0)
        return;
    QString path = dialogs_.ChooseCsvFile(this, FreeName(ExportFolder(), QStringLiteral("csv")));
    if (path.isEmpty())
        return;
    path = WithSuffix(path, QStringLiteral("csv"));
    // What the teacher sees: the rows the filter lets through, in the order shown.
    const WriteResult written = WriteNewFile(path, reader::CsvBytes(proxy_->VisibleRecords()), CsvNotSavedText());
    if (!written.ok) {
        dialogs_.ShowError(this, written.errorText);
        return;
    }
    RememberExportFolder(path);
    statusBar()->showMessage(QStringLiteral("CSV je shranjen v »%1«.").arg(QDir::toNativeSeparators(path)));
}

// The page says what it shows: the folders, the class, whether each pupil
// counts once, and when it was made.
OverviewPage OverviewWindow::PageContent(const QString& madeWord) const
{
    OverviewPage page;
    QStringList shown;
    for (const QString& f : folders_)
        shown << QDir::toNativeSeparators(f);
    page.heading = QStringLiteral("Pregled razreda");
    page.details << (folders_.size() > 1 ? QStringLiteral("Mape: ") : QStringLiteral("Mapa: "))
                        + shown.join(QStringLiteral(", "));
    const std::optional<QString> chosen = ChosenClass(*classBox_);
    page.details << QStringLiteral("Razred: ")
                        + (!chosen ? QStringLiteral("vsi razredi")
                                   : chosen->isEmpty() ? QStringLiteral("brez razreda") : *chosen);
    page.details << (latestBox_->isChecked() ? QStringLiteral("Samo zadnji poskus vsakega učenca")
                                             : QStringLiteral("Vsi poskusi vsakega učenca"));
    page.details << madeWord + u' ' + dialogs_.Now().toString(QStringLiteral("d. M. yyyy 'ob' H:mm"));
    page.summary = summary_->text();
    for (int c = 0; c < proxy_->columnCount(); ++c)
        page.headers << proxy_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < proxy_->columnCount(); ++c)
            cells << proxy_->index(r, c).data().toString();
        page.rows << cells;
    }
    page.grades = chart_;
    page.operations = operations_;
    return page;
}

void OverviewWindow::Print()
{
    const OverviewPage page = PageContent(QStringLiteral("Natisnjeno"));
    if (!dialogs_.Print(this, [&page](QPagedPaintDevice& device) { return PaintOverviewPages(device, page); }))
        dialogs_.ShowError(this, QStringLiteral("Pregleda ni bilo mogoče natisniti."));
}

void OverviewWindow::SavePdf()
{
    QString path = dialogs_.ChoosePdfFile(this, FreeName(ExportFolder(), QStringLiteral("pdf")));
    if (path.isEmpty())
        return;
    path = WithSuffix(path, QStringLiteral("pdf"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Pregled razreda"));
        // How the next reading of a folder that holds it knows it as the
        // overview's own, not a broken report.
        pdf.setCreator(reader::pdftext::OverviewCreator());
        if (!PaintOverviewPages(pdf, PageContent(QStringLiteral("Shranjeno")))) {
            dialogs_.ShowError(this, QStringLiteral("Pregleda ni bilo mogoče pripraviti kot PDF."));
            return;
        }
    }
    const WriteResult written =
        WriteNewFile(path, buffer.data(), QStringLiteral("PDF ni bil shranjen v »%1«: %2"));
    if (!written.ok) {
        dialogs_.ShowError(this, written.errorText);
        return;
    }
    RememberExportFolder(path);
    statusBar()->showMessage(QStringLiteral("PDF je shranjen v »%1«.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace kvizomat::teacher
