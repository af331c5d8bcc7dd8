// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewWindow.h"

#include "reader/class/ClassSummary.h"
#include "reader/class/CommaNumbers.h"
#include "reader/class/PupilErrors.h"
#include "reader/page/ShownName.h"
#include "GradeChart.h"
#include "OperationChart.h"
#include "OverviewDialogs.h"
#include "PupilPage.h"
#include "ReportTableModel.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace kvizomat::teacher {

namespace {

// The teacher's choice the window keeps from one start to the next.
const QString kLatestOnlyKey = QStringLiteral("latestAttemptOnly");
// The class list last opened for a folder, under "classList/" and the folders read.
QString ClassListKey(const QStringList& folders)
{
    QStringList canonical;
    for (const QString& f : folders) {
        const QString c = QFileInfo(f).canonicalFilePath();
        canonical << (c.isEmpty() ? QFileInfo(f).absoluteFilePath() : c);
    }
    return QStringLiteral("classList/")
           + QString::fromLatin1(canonical.join(u'\n').toUtf8().toBase64(QByteArray::Base64UrlEncoding));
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
    : QMainWindow(parent),
      dialogs_(dialogs),
      exports_(dialogs, *this)
{
    ui.setupUi(this);
    SetUpTable();
    // The class apart from the checkbox by a gap that grows with the font;
    // both on the left.
    ui.filterRow->insertSpacing(2, fontMetrics().height());
    ui.filterRow->addStretch(1);
    // The table across the whole width, so that its columns fit; the charts
    // and the lists side by side under it, the operations and the errors widest.
    const int stretches[] = {2, 3, 3, 2, 2};
    for (int box = 0; box < ui.bottom->count(); ++box)
        ui.bottom->setStretchFactor(box, stretches[box]);
    ui.split->setStretchFactor(0, 3);
    ui.split->setStretchFactor(1, 2);
    // Each pupil once, unless the teacher last chose every attempt.
    const QVariant latest = dialogs_.Remembered(kLatestOnlyKey);
    ui.latestBox->setChecked(latest.isValid() ? latest.toBool() : true);
    proxy_->SetLatestOnly(ui.latestBox->isChecked());
    FillClassBox();
    SetUpCommands();
    SetReading(false);
    // Wide enough for every column of a class, within a real screen (1280
    // pixels and more); a screen narrower than any a school uses, such as the
    // tests' offscreen one, gets the whole width.
    int width = 1340;
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && s->availableGeometry().width() >= 1024)
        width = std::min(width, s->availableGeometry().width());
    resize(width, 760);
    Connect();
}

void OverviewWindow::SetUpTable()
{
    model_ = new ReportTableModel(this);
    proxy_ = new ReportSortProxy(this);
    proxy_->setSourceModel(model_);
    ui.table->setModel(proxy_);
    ui.table->sortByColumn(0, Qt::AscendingOrder);
    ui.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Ctrl+O, Ctrl+S, Ctrl+P and Ctrl+Q as in every program; the other commands
// keep the Alt letters they always had, which their buttons carry.
void OverviewWindow::SetUpCommands()
{
    ui.folderAction->setShortcuts(QKeySequence::Open);
    ui.pdfAction->setShortcuts(QKeySequence::Save);
    ui.printAction->setShortcuts(QKeySequence::Print);
    ui.quitAction->setShortcuts(QKeySequence::Quit);
    ui.printAction->setVisible(dialogs_.CanPrint());
    ui.cancelButton->setDefaultAction(ui.cancelAction);
    // Hidden, the toolbar would take those Alt letters with it.
    ui.commandBar->toggleViewAction()->setVisible(false);

    // The toolbar makes its buttons: each is named here as the window's
    // buttons always were, and Tab reaches it, in the toolbar's order.
    const struct {
        QAction* action;
        const char* name;
        QString spoken;
    } buttons[] = {
        {ui.folderAction, "folderButton", QStringLiteral("Izberi mapo s poročili")},
        {ui.printAction, "printButton", QStringLiteral("Natisni pregled")},
        {ui.pdfAction, "pdfButton", QStringLiteral("Shrani pregled kot PDF")},
        {ui.exportAction, "exportButton", QStringLiteral("Izvozi CSV")},
        {ui.classListAction, "classListButton", QStringLiteral("Odpri seznam razreda")},
        {ui.gradesAction, "gradesButton", QStringLiteral("Izvozi za spletno učilnico")},
    };
    QList<QWidget*> order;
    for (const auto& b : buttons) {
        QWidget* button = ui.commandBar->widgetForAction(b.action);
        button->setObjectName(QLatin1String(b.name));
        button->setAccessibleName(b.spoken);
        button->setFocusPolicy(Qt::TabFocus);
        order << button;
    }
    // Then the filter, the reading, the table, and under the table, left to
    // right as they are seen.
    order << ui.classBox << ui.latestBox << ui.cancelButton << ui.table << ui.gradeChart << ui.operationChart
          << ui.errorsList << ui.missingList << ui.skippedList;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // What has the focus when the window opens on no folder.
    order.first()->setFocus();
}

void OverviewWindow::Connect()
{
    connect(ui.folderAction, &QAction::triggered, this, &OverviewWindow::ChooseFolder);
    connect(ui.cancelAction, &QAction::triggered, &reading_, &BackgroundReading::Cancel);
    connect(ui.exportAction, &QAction::triggered, this, [this] { exports_.Csv(Shown()); });
    connect(ui.printAction, &QAction::triggered, this, [this] { exports_.Print(Shown()); });
    connect(ui.pdfAction, &QAction::triggered, this, [this] { exports_.Pdf(Shown()); });
    connect(ui.classListAction, &QAction::triggered, this, &OverviewWindow::ChooseClassList);
    connect(ui.gradesAction, &QAction::triggered, this, [this] { exports_.Grades(Shown()); });
    connect(ui.quitAction, &QAction::triggered, this, &QWidget::close);
    connect(ui.table, &QAbstractItemView::activated, this, &OverviewWindow::OpenPupil);
    connect(ui.classBox, &QComboBox::currentIndexChanged, this, &OverviewWindow::ApplyFilter);
    connect(ui.latestBox, &QCheckBox::toggled, this, &OverviewWindow::ApplyFilter);
    connect(ui.latestBox, &QCheckBox::toggled, this,
            [this](bool latestOnly) { dialogs_.Remember(kLatestOnlyKey, latestOnly); });
    connect(&reading_, &BackgroundReading::progressRangeChanged, ui.progress, &QProgressBar::setRange);
    connect(&reading_, &BackgroundReading::progressValueChanged, ui.progress, &QProgressBar::setValue);
    connect(&reading_, &BackgroundReading::finished, this, &OverviewWindow::ShowReading);
}

bool OverviewWindow::IsReading() const
{
    return reading_.IsRunning();
}

void OverviewWindow::ReadFolders(const QStringList& folders)
{
    // A class list belongs to the folders it was opened for.
    if (folders != folders_)
        TakeRememberedClassList(folders);
    folders_ = folders;
    QStringList shown;
    for (const QString& f : folders)
        shown << QDir::toNativeSeparators(f);
    ui.folderLabel->setText(shown.join(QStringLiteral(", ")));
    model_->SetRecords({});
    FillClassBox();
    ui.skippedList->clear();
    ui.gradeChart->SetCounts({});
    ui.operationChart->SetPoints({});
    statusBar()->clearMessage();
    ui.summary->setText(QStringLiteral("Berem poročila …"));
    ui.progress->setRange(0, 0);
    ui.progress->setValue(0);
    SetReading(true);
    reading_.Start(folders, schoolScale_);
}

void OverviewWindow::TakeRememberedClassList(const QStringList& folders)
{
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

void OverviewWindow::SetReading(bool reading)
{
    ui.progress->setVisible(reading);
    ui.cancelButton->setVisible(reading);
    EnableOutputs();
    if (reading)
        ui.cancelButton->setFocus();
}

void OverviewWindow::ChooseFolder()
{
    const QString start = folders_.isEmpty() ? QDir::homePath() : folders_.first();
    const QString folder = dialogs_.ChooseFolder(this, start);
    if (!folder.isEmpty())
        ReadFolders({folder});
}

void OverviewWindow::ShowReading()
{
    std::optional<reader::ClassReading> reading = reading_.Result();
    if (!reading) {
        ui.summary->setText(QStringLiteral("Branje je bilo preklicano. Izberite mapo znova."));
        ui.summary->setAccessibleDescription(ui.summary->text());
        SetReading(false);
        ui.commandBar->widgetForAction(ui.folderAction)->setFocus();
        emit readingFinished();
        return;
    }
    copies_ = reading->copies;
    skipped_ = static_cast<int>(reading->skipped.size());
    skippedFolders_ = reading->skippedFolders;
    nothingFound_ = reading->nothingFound;
    ListSkipped(*reading);
    model_->SetRecords(std::move(reading->records));
    FillClassBox();
    ApplyClassList();
    SetReading(false);
    WidenToFitColumns();
    ui.table->setFocus();
    emit readingFinished();
}

void OverviewWindow::ListSkipped(const reader::ClassReading& reading)
{
    for (const reader::SkippedFile& s : reading.skipped)
        ui.skippedList->addItem(QDir::toNativeSeparators(s.file) + QStringLiteral(": ") + s.reason);
    for (const reader::ReportRecord& r : reading.records)
        for (const QString& copy : r.copies)
            ui.skippedList->addItem(QDir::toNativeSeparators(copy) + QStringLiteral(": ")
                                    + reader::CopyReason(QDir::toNativeSeparators(r.file)));
    // Further names of a file read once, and the overview's own saved PDFs:
    // not faults, named after them.
    for (const std::vector<reader::SkippedFile>* apart : {&reading.sameFiles, &reading.exports})
        for (const reader::SkippedFile& s : *apart)
            ui.skippedList->addItem(QDir::toNativeSeparators(s.file) + QStringLiteral(": ") + s.reason);
}

void OverviewWindow::FillClassBox()
{
    // The choice survives a new reading when the class is still there.
    const std::optional<QString> chosen = ChosenClass(*ui.classBox);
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
    const QSignalBlocker quiet(ui.classBox);
    ui.classBox->clear();
    ui.classBox->addItem(QStringLiteral("vsi razredi"));
    for (const QString& c : classes)
        ui.classBox->addItem(c, c);
    if (without && !classes.isEmpty())
        ui.classBox->addItem(QStringLiteral("brez razreda"), QStringLiteral(""));
    const int again = chosen ? ui.classBox->findData(*chosen) : -1;
    ui.classBox->setCurrentIndex(again >= 0 ? again : 0);
    ui.classBox->setEnabled(ui.classBox->count() > 1);
    proxy_->SetClassFilter(ChosenClass(*ui.classBox));
}

void OverviewWindow::ApplyFilter()
{
    proxy_->SetClassFilter(ChosenClass(*ui.classBox));
    proxy_->SetLatestOnly(ui.latestBox->isChecked());
    ShowFigures();
    EnableOutputs();
}

void OverviewWindow::EnableOutputs()
{
    const bool any = !IsReading() && proxy_->rowCount() > 0;
    for (QAction* a : {ui.exportAction, ui.printAction, ui.pdfAction, ui.gradesAction})
        a->setEnabled(any);
}

// Of the class list, those of the class chosen without a report (a pupil the
// list gives no class belongs to every class).
std::vector<reader::ClassListPupil> OverviewWindow::MissingOfChosenClass() const
{
    const std::optional<QString> chosen = ChosenClass(*ui.classBox);
    std::vector<reader::ClassListPupil> missing;
    for (const reader::ClassListPupil& p : missing_)
        if (!chosen || p.className.isEmpty() || p.className == *chosen)
            missing.push_back(p);
    return missing;
}

ShownClass OverviewWindow::Shown() const
{
    return {.folders = folders_,
            .model = model_,
            .rows = proxy_,
            .chosenClass = ChosenClass(*ui.classBox),
            .latestOnly = ui.latestBox->isChecked(),
            .summary = ui.summary->text(),
            .classList = classList_ ? &*classList_ : nullptr,
            .missing = MissingOfChosenClass(),
            .grades = ui.gradeChart,
            .operations = ui.operationChart};
}

// The figures of the rows the table shows.
void OverviewWindow::ShowFigures()
{
    const std::vector<const reader::ReportRecord*> shown = proxy_->VisibleRecords();
    const reader::ClassStats stats = reader::Summarise(shown);
    ui.gradeChart->SetCounts(stats.gradeCounts);
    ui.operationChart->SetPoints(stats.operations);
    QString text = SummaryText(stats, shown);
    const std::vector<reader::ClassListPupil> missing = MissingOfChosenClass();
    if (classList_)
        text += QStringLiteral("   Niso oddali: %1").arg(static_cast<int>(missing.size()));
    ui.missingList->clear();
    ui.missingList->addItems(MissingLines(classList_ ? &*classList_ : nullptr, missing));
    ui.errorsList->clear();
    for (const reader::ErrorTally& tally : reader::TallyErrors(shown))
        ui.errorsList->addItem(reader::TallyText(tally));
    if (ui.errorsList->count() == 0)
        ui.errorsList->addItem(QStringLiteral("Noben napačen odgovor se ne ujema z znano napako."));
    ui.summary->setText(text);
    ui.summary->setAccessibleDescription(text);
    // The table has the focus: a screen reader reads the summary with it.
    ui.table->setAccessibleDescription(text);
}

// Pupils and reports of the class chosen, whether or not only the latest
// attempts are shown ("15 učencev, 17 poročil"), and the class's figures.
QString OverviewWindow::SummaryText(const reader::ClassStats& stats,
                                    const std::vector<const reader::ReportRecord*>& shown) const
{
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
    return text;
}

// Every column whole at the size the window opens with; wider only as far
// as the screen allows.
void OverviewWindow::WidenToFitColumns()
{
    QTableView* table = ui.table;
    table->resizeColumnsToContents();
    const QHeaderView* header = table->horizontalHeader();
    int columns = 0;
    for (int c = 0; c < header->count(); ++c)
        columns += header->sectionSize(c);
    const int needed = columns + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    const int missing = needed - table->viewport()->width() - table->verticalScrollBar()->width();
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
    const QString start = !classListFile_.isEmpty() ? QFileInfo(classListFile_).absolutePath()
                                                    : ExportFolder(dialogs_, folders_);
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
                          .arg(QDir::toNativeSeparators(file),
                               reader::PupilsCounted(static_cast<int>(classList_->pupils.size())));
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

}  // namespace kvizomat::teacher
