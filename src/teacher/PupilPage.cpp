// SPDX-License-Identifier: GPL-3.0-or-later
#include "PupilPage.h"

#include "Heading.h"
#include "OperationChart.h"
#include "OverviewDialogs.h"

#include "reader/class/CommaNumbers.h"
#include "reader/class/PupilErrors.h"
#include "reader/class/RecordColumns.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvizomat::teacher {

// The constructor sorts with this before anything else, and the rest of the page builds on the
// result: the last element is the newest attempt.
void SortByDate(std::vector<reader::ReportRecord>& attempts)
{
    // The sort has to be stable, because the comparison calls two undated attempts equal and only
    // stability keeps those in the order given.
    std::stable_sort(attempts.begin(), attempts.end(),
                     [](const reader::ReportRecord& a, const reader::ReportRecord& b) {
                         // Invalid dates are settled before any are compared, so the ordering
                         // stays consistent. Undated A, 3 May, undated B, 1 May becomes A, B, 1
                         // May, 3 May.
                         if (a.when.isValid() != b.when.isValid())
                             return !a.when.isValid();
                         return a.when.isValid() && a.when < b.when;
                     });
}

namespace {

// Date, the figures and each operation's share: the columns the overview
// shows for them, with the same texts.
QTableWidget* AttemptsTable(const std::vector<reader::ReportRecord>& records)
{
    using reader::ColumnId;
    // The order of the ids here is the order of the columns on the page.
    const std::vector<ColumnId> columns{ColumnId::Date,     ColumnId::Percent,     ColumnId::Grade,
                                        ColumnId::Addition, ColumnId::Subtraction, ColumnId::Multiplication,
                                        ColumnId::Division};
    // Row r shows records[r], and OpenChosenReport uses the row number as an index into the page's
    // records. Sorting by a header click stays off, since it would break that match.
    auto* table = new QTableWidget(static_cast<int>(records.size()), static_cast<int>(columns.size()));
    table->setAccessibleName(QStringLiteral("Poskusi učenca"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves on to the next widget instead of stepping through the cells.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    QStringList headings;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Each id listed above must occur in RecordColumns(), as the pointer is dereferenced right
        // after the search.
        const reader::RecordColumn* column = nullptr;
        for (const reader::RecordColumn& candidate : reader::RecordColumns())
            if (candidate.id == columns[c])
                column = &candidate;
        headings << QString::fromUtf16(column->heading);
        for (std::size_t r = 0; r < records.size(); ++r) {
            auto* item = new QTableWidgetItem(reader::ShownText(*column, records[r]));
            if (column->figure)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    table->setHorizontalHeaderLabels(headings);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Starts on the newest attempt, so the open button has a report to act on at once: with 5
    // attempts, row 4 is chosen.
    if (!records.empty())
        table->selectRow(static_cast<int>(records.size()) - 1);
    return table;
}

// The shares by operation over every attempt whose exercises were read.
std::array<reader::OperationPoints, reader::kOperationCount> PointsOverAttempts(
    const std::vector<reader::ReportRecord>& records)
{
    // The braces set all sums to zero. Points are added up, not percentages averaged, so an
    // attempt with more possible points weighs more: 5 of 10 and 20 of 20 give 25 of 30, about 83
    // %, not the mean of 75 %. An attempt whose operations are missing adds to neither sum and so
    // does not lower a share.
    std::array<reader::OperationPoints, reader::kOperationCount> points{};
    for (const reader::ReportRecord& r : records)
        if (r.operations)
            for (std::size_t op = 0; op < reader::kOperationCount; ++op) {
                points[op].upper.earned += (*r.operations)[op].upper.earned;
                points[op].upper.possible += (*r.operations)[op].upper.possible;
                points[op].lower.earned += (*r.operations)[op].lower.earned;
                points[op].lower.possible += (*r.operations)[op].lower.possible;
            }
    return points;
}

// Every wrong answer, newest attempt first, with the error it matches
// where one does.
QListWidget* WrongAnswersList(const std::vector<reader::ReportRecord>& records)
{
    auto* wrong = new QListWidget;
    wrong->setAccessibleName(QStringLiteral("Napačni odgovori"));
    wrong->setWordWrap(true);
    // The records are in ascending date order, so walking them backwards puts the newest first and
    // the undated ones at the end. Within an attempt the exercises keep their own order.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        if (!r->exercises)
            continue;
        // Worked out once for each attempt; the entries name their exercise by the same zero-based
        // index the loop below counts with.
        const std::vector<reader::MatchedError> matched = reader::MatchedErrors(*r);
        for (std::size_t i = 0; i < kExerciseCount; ++i) {
            if ((*r->exercises)[i].right)
                continue;
            // One wrong answer can match several errors. Two matches end the line with "»A« ali
            // »B«"; with none, the line stops after the answer.
            QStringList errors;
            for (const reader::MatchedError& m : matched)
                if (m.exercise == i)
                    errors << QStringLiteral("»") + ProceduralErrorName(m.error).toString() + QStringLiteral("«");
            QString text = r->DateAndTime() + QStringLiteral(": ") + reader::ExerciseWithAnswer(*r, i);
            if (!errors.isEmpty())
                text += QStringLiteral(" – se ujema z napako ") + errors.join(QStringLiteral(" ali "));
            wrong->addItem(text);
        }
    }
    // The list is never left blank: this line also appears when no attempt had its exercises read.
    if (wrong->count() == 0)
        wrong->addItem(QStringLiteral("Ni napačnih odgovorov, ki bi jih poročila kazala."));
    return wrong;
}

}  // namespace

PupilPage::PupilPage(OverviewDialogs& dialogs, std::vector<reader::ReportRecord> attempts, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      records_(std::move(attempts))
{
    // Must come before the name, the table and the list are made, as they all rely on the date
    // order.
    SortByDate(records_);
    // The name is taken from the newest attempt. Calling back() on an empty vector is undefined,
    // hence the test.
    const QString name = records_.empty() ? QString() : records_.back().RowName();
    setWindowTitle(QStringLiteral("%1 – poskusi").arg(name));
    attempts_ = AttemptsTable(records_);
    attempts_->setObjectName(QStringLiteral("pupilAttempts"));
    chart_ = new OperationChart;
    chart_->setObjectName(QStringLiteral("pupilOperationChart"));
    chart_->SetPoints(PointsOverAttempts(records_));
    wrong_ = WrongAnswersList(records_);
    wrong_->setObjectName(QStringLiteral("pupilWrongAnswers"));

    openButton_ = new QPushButton(QStringLiteral("&Odpri poročilo"));
    openButton_->setObjectName(QStringLiteral("pupilOpenButton"));
    openButton_->setAccessibleName(QStringLiteral("Odpri izbrano poročilo"));
    // Without attempts there is no row to open.
    openButton_->setEnabled(!records_.empty());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(openButton_, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Zapri"));

    // Widgets added to this layout become children of the page, which deletes them with itself.
    auto* layout = new QVBoxLayout(this);
    // The label reads its text as rich text, so the name is escaped to keep a "<" or "&" in it
    // from being taken as markup.
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped())));
    layout->addWidget(Heading(QStringLiteral("&Poskusi"), attempts_));
    // The table, the chart and the list have the same stretch and share the spare height equally.
    layout->addWidget(attempts_, 2);
    layout->addWidget(Heading(QStringLiteral("Točke po računskih operacijah v vseh poskusih"), chart_));
    layout->addWidget(chart_, 2);
    layout->addWidget(Heading(QStringLiteral("&Napačni odgovori"), wrong_));
    layout->addWidget(wrong_, 2);
    layout->addWidget(buttons);
    resize(760, 680);

    connect(openButton_, &QPushButton::clicked, this, &PupilPage::OpenChosenReport);
    // The signal's row and column are dropped; the slot asks the table for its current row, so
    // that the button and the activated cell can share it.
    connect(attempts_, &QTableWidget::cellActivated, this, &PupilPage::OpenChosenReport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PupilPage::OpenChosenReport()
{
    // currentRow() is -1 when no cell is current, and the test below then ends the call without a
    // message.
    const int row = attempts_->currentRow();
    if (row < 0 || row >= static_cast<int>(records_.size()))
        return;
    const QString file = records_[static_cast<std::size_t>(row)].file;
    if (!dialogs_.OpenReport(file))
        dialogs_.ShowError(this, QStringLiteral("Poročila »%1« ni bilo mogoče odpreti: na računalniku ni "
                                                "programa za datoteke PDF.")
                                     .arg(QDir::toNativeSeparators(file)));
}

}  // namespace kvizomat::teacher
