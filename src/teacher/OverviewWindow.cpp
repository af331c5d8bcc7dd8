// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewWindow.h"

#include "reader/class/ClassSummary.h"
#include "reader/class/CommaNumbers.h"
#include "GradeChart.h"
#include "Heading.h"
#include "OperationChart.h"
#include "OverviewCommandLine.h"
#include "OverviewDialogs.h"
#include "reader/worker/ReaderProcess.h"
#include "OverviewPage.h"
#include "reader/page/PdfText.h"
#include "PupilPage.h"
#include "ReportTableModel.h"
#include "reader/class/MoodleExport.h"
#include "reader/class/PupilErrors.h"
#include "reader/page/ShownName.h"
#include "files/ReportFile.h"

#include <memory>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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
// The class list last opened for a folder, under "classList/" and the folders read.
QString ClassListKey(const QStringList& folders)
{
    QStringList canonical;
    for (const QString& f : folders) {
        const QString c = QFileInfo(f).canonicalFilePath();
        canonical << (c.isEmpty() ? QFileInfo(f).absoluteFilePath() : c);
    }
    return QStringLiteral("classList/") + QString::fromLatin1(canonical.join(u'\n').toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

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
    classListButton_ = new QPushButton(QStringLiteral("S&eznam razreda …"));
    classListButton_->setAccessibleName(QStringLiteral("Odpri seznam razreda"));
    classListButton_->setToolTip(QStringLiteral("Besedilo z enim učencem v vrstici ali CSV z glavo; "
                                                "zapomni si ga za to mapo."));
    gradesButton_ = new QPushButton(QStringLiteral("Izvozi za spletno &učilnico …"));
    gradesButton_->setAccessibleName(QStringLiteral("Izvozi za spletno učilnico"));
    gradesButton_->setEnabled(false);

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

    table_->setToolTip(QStringLiteral("Dvoklik ali Enter odpre stran učenca."));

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
    missingList_ = new QListWidget;
    missingList_->setAccessibleName(QStringLiteral("Niso oddali"));
    errorsList_ = new QListWidget;
    errorsList_->setAccessibleName(QStringLiteral("Odgovori, ki se ujemajo z napako v postopku"));
    errorsList_->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(folderButton_);
    top->addWidget(folderLabel_, 1);
    top->addWidget(printButton_);
    top->addWidget(pdfButton_);
    top->addWidget(exportButton_);
    top->addWidget(classListButton_);
    top->addWidget(gradesButton_);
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
    bottom->addWidget(Titled(Heading(QStringLiteral("Se ujema z napako v postop&ku"), errorsList_), errorsList_));
    bottom->addWidget(Titled(Heading(QStringLiteral("Niso &oddali"), missingList_), missingList_));
    bottom->addWidget(Titled(Heading(QStringLiteral("Izpuščene &datoteke"), skippedList_), skippedList_));
    bottom->setStretchFactor(0, 2);
    bottom->setStretchFactor(1, 3);
    bottom->setStretchFactor(2, 3);
    bottom->setStretchFactor(3, 2);
    bottom->setStretchFactor(4, 2);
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
    setTabOrder(exportButton_, classListButton_);
    setTabOrder(classListButton_, gradesButton_);
    setTabOrder(gradesButton_, classBox_);
    setTabOrder(classBox_, latestBox_);
    setTabOrder(latestBox_, cancelButton_);
    setTabOrder(cancelButton_, table_);
    // Under the table, left to right as they are seen.
    setTabOrder(table_, chart_);
    setTabOrder(chart_, operations_);
    setTabOrder(operations_, errorsList_);
    setTabOrder(errorsList_, missingList_);
    setTabOrder(missingList_, skippedList_);
    SetReading(false);
    // Wide enough for every column of a class, within a real screen (1280
    // pixels and more); a screen narrower than any a school uses, such as the
    // tests' offscreen one, gets the whole width.
    int width = 1340;
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && s->availableGeometry().width() >= 1024)
        width = std::min(width, s->availableGeometry().width());
    resize(width, 760);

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
    connect(table_, &QAbstractItemView::activated, this, &OverviewWindow::OpenPupil);
    connect(classListButton_, &QPushButton::clicked, this, &OverviewWindow::ChooseClassList);
    connect(gradesButton_, &QPushButton::clicked, this, &OverviewWindow::ExportGrades);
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
    // A class list belongs to the folders it was opened for.
    if (folders != folders_) {
        classList_.reset();
        classListFile_.clear();
        if (const QString remembered = dialogs_.Remembered(ClassListKey(folders)).toString(); !remembered.isEmpty()) {
            reader::ClassListReading list = reader::ReadClassListFile(remembered);
            if (list.list) {
                classList_ = std::move(list.list);
                classListFile_ = remembered;
            }
        }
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
    ApplyClassList();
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
    for (QPushButton* b : {exportButton_, printButton_, pdfButton_, gradesButton_})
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

    // Of the class list, those of the class chosen (a pupil the list gives
    // no class belongs to every class).
    missingList_->clear();
    if (classList_) {
        const std::optional<QString> chosen = ChosenClass(*classBox_);
        int missing = 0;
        for (const reader::ClassListPupil& p : missing_) {
            if (chosen && !p.className.isEmpty() && p.className != *chosen)
                continue;
            missingList_->addItem(reader::ListedName(p));
            ++missing;
        }
        text += QStringLiteral("   Niso oddali: %1").arg(missing);
        if (missing == 0)
            missingList_->addItem(QStringLiteral("Vsi s seznama so oddali."));
    } else {
        missingList_->addItem(QStringLiteral("Seznam razreda ni odprt."));
    }
    errorsList_->clear();
    for (const reader::ErrorTally& tally : reader::TallyErrors(shown))
        errorsList_->addItem(reader::TallyText(tally));
    if (errorsList_->count() == 0)
        errorsList_->addItem(QStringLiteral("Noben napačen odgovor se ne ujema z znano napako."));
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

void OverviewWindow::OpenPupil(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString key = reader::PupilKey(proxy_->RecordAt(index));
    std::vector<reader::ReportRecord> attempts;
    for (const reader::ReportRecord& r : model_->Records())
        if (reader::PupilKey(r) == key)
            attempts.push_back(r);
    if (pupilPage_)
        pupilPage_->close();
    pupilPage_ = new PupilPage(dialogs_, std::move(attempts), this);
    pupilPage_->setAttribute(Qt::WA_DeleteOnClose);
    pupilPage_->show();
}

void OverviewWindow::ChooseClassList()
{
    const QString start = !classListFile_.isEmpty() ? QFileInfo(classListFile_).absolutePath() : ExportFolder();
    const QString file = dialogs_.ChooseClassListFile(this, start);
    if (!file.isEmpty())
        OpenClassList(file);
}

bool OverviewWindow::OpenClassList(const QString& file)
{
    reader::ClassListReading list = reader::ReadClassListFile(file);
    if (!list.list) {
        dialogs_.ShowError(this, QStringLiteral("Seznama razreda »%1« ni bilo mogoče odpreti: %2.")
                                     .arg(QDir::toNativeSeparators(file), list.error));
        return false;
    }
    classList_ = std::move(list.list);
    classListFile_ = file;
    if (!folders_.isEmpty())
        dialogs_.Remember(ClassListKey(folders_), QFileInfo(file).absoluteFilePath());
    QString message = QStringLiteral("Seznam razreda: %1 (%2).")
                          .arg(QDir::toNativeSeparators(file), reader::PupilsCounted(static_cast<int>(classList_->pupils.size())));
    if (!classList_->problems.isEmpty())
        message += QStringLiteral(" Izpuščeno: ") + classList_->problems.join(QStringLiteral("; "));
    statusBar()->showMessage(message);
    ApplyClassList();
    return true;
}

void OverviewWindow::ApplyClassList()
{
    missing_.clear();
    if (classList_) {
        const reader::HandIn handIn = reader::CheckHandIn(*classList_, model_->Records());
        model_->MarkOnClassList(&handIn.onList);
        missing_ = handIn.missing;
    } else {
        model_->MarkOnClassList(nullptr);
    }
    ShowFigures();
}

void OverviewWindow::ExportGrades()
{
    if (!classList_) {
        dialogs_.ShowError(this, QStringLiteral("Za izvoz v spletno učilnico najprej odprite seznam razreda "
                                                "(»Seznam razreda …«) z e-pošto ali uporabniškimi imeni učencev."));
        return;
    }
    const std::optional<OverviewDialogs::GradesFile> chosen =
        dialogs_.ChooseGradesFile(this, FreeName(ExportFolder(), QStringLiteral("csv")));
    if (!chosen || chosen->path.isEmpty())
        return;
    const QString path = WithSuffix(chosen->path, QStringLiteral("csv"));
    // Every attempt of the class shown: the export takes each pupil's latest.
    std::vector<const reader::ReportRecord*> records;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (proxy_->InChosenClass(row))
            records.push_back(&model_->Records()[static_cast<std::size_t>(row)]);
    const reader::MoodleExport moodle = reader::MoodleCsv(
        *classList_, records, chosen->grades ? reader::MoodleGrade::Grade : reader::MoodleGrade::Percent);
    const WriteResult written =
        WriteNewFile(path, moodle.bytes, QStringLiteral("Ocene niso bile shranjene v »%1«: %2"));
    if (!written.ok) {
        dialogs_.ShowError(this, written.errorText);
        return;
    }
    RememberExportFolder(path);
    statusBar()->showMessage(QStringLiteral("Ocene za spletno učilnico so shranjene v »%1« (%2).")
                                 .arg(QDir::toNativeSeparators(path), reader::PupilsCounted(moodle.exported)));
    // Who is not in the file must not go unnoticed.
    if (!moodle.leftOut.isEmpty())
        dialogs_.ShowError(this, QStringLiteral("V izvozu za spletno učilnico ni teh učencev:\n")
                                     + moodle.leftOut.join(u'\n'));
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
    QStringList missingNames;
    QStringList missingClasses;
    const std::optional<QString> chosenClass = ChosenClass(*classBox_);
    for (const reader::ClassListPupil& p : missing_)
        if (!chosenClass || p.className.isEmpty() || p.className == *chosenClass) {
            missingNames << p.name;
            missingClasses << p.className;
        }
    const WriteResult written = WriteNewFile(
        path, reader::CsvBytes(proxy_->VisibleRecords(), missingNames, missingClasses), CsvNotSavedText());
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
    // On paper in black the sign alone marks a weak share: it is explained.
    const std::vector<const reader::ReportRecord*> visible = proxy_->VisibleRecords();
    if (std::any_of(visible.begin(), visible.end(), [](const reader::ReportRecord* r) {
            for (std::size_t op = 0; op < reader::kOperationCount; ++op)
                if (reader::WeakOperation(*r, static_cast<reader::Operation>(op)))
                    return true;
            return false;
        }))
        page.notes << QStringLiteral("%1: delež točk računske operacije pod mejo za oceno zadostno.")
                          .arg(reader::WeakMark().trimmed());
    if (classList_) {
        QStringList names;
        for (int i = 0; i < missingList_->count(); ++i)
            names << missingList_->item(i)->text();
        page.notes << QStringLiteral("Niso oddali: ") + names.join(QStringLiteral(", "));
    }
    const std::vector<reader::ErrorTally> tallies = reader::TallyErrors(visible);
    if (!tallies.empty()) {
        page.notes << QStringLiteral("Se ujema z napako v postopku:");
        for (const reader::ErrorTally& tally : tallies)
            page.notes << reader::TallyText(tally);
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
