// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportTableModel.h"

#include "reader/class/ClassSummary.h"
#include "reader/class/CommaNumbers.h"
#include "reader/class/SchoolScale.h"

#include "report/ReportWords.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QStringList>


namespace kvizomat::teacher {

namespace {

using reader::Operation;

// "Seštevanje 87,50 %, Odštevanje 100,00 %, ..." for the percentage's tooltip.
QString OperationShares(const reader::ReportRecord& r)
{
    // An empty text tells the tooltip code that there is nothing to show.
    if (!r.operations)
        return {};
    QStringList parts;
    for (std::size_t op = 0; op < reader::kOperationCount; ++op) {
        // The loop number serves both as the Operation and as the index into kSections, so the two
        // must keep the same order. An operation without a share is still listed, with a dash:
        // "Deljenje –".
        const std::optional<double> share = r.OperationPercent(static_cast<Operation>(op));
        parts << words::kSections[op].written.toString() + u' '
                     + (share ? reader::CommaCut2(*share) + QStringLiteral(" %") : QStringLiteral("–"));
    }
    return parts.join(QStringLiteral(", "));
}

// Gives nullopt for columns that hold no operation's share, which lets data() and headerData() ask
// about any column without testing its id first.
std::optional<Operation> OperationOfColumn(reader::ColumnId id)
{
    switch (id) {
    case reader::ColumnId::Addition:
        return Operation::Addition;
    case reader::ColumnId::Subtraction:
        return Operation::Subtraction;
    case reader::ColumnId::Multiplication:
        return Operation::Multiplication;
    case reader::ColumnId::Division:
        return Operation::Division;
    default:
        return std::nullopt;
    }
}

// The report's own path is made absolute; the copies' paths are shown as they were stored, one to
// a line.
QString FileTip(const reader::ReportRecord& r)
{
    QString tip = QDir::toNativeSeparators(QFileInfo(r.file).absoluteFilePath());
    for (const QString& copy : r.copies)
        tip += QStringLiteral("\nKopija: ") + QDir::toNativeSeparators(copy);
    return tip;
}

}  // namespace

// A full reset is needed because the number of columns can change along with the rows. Pointers
// and references to the earlier records are no longer valid afterwards.
void ReportTableModel::SetRecords(std::vector<reader::ReportRecord> records)
{
    beginResetModel();
    records_ = std::move(records);
    // Both values are worked out from records_, so they have to follow the move. The latest
    // attempts are picked from all records, before the proxy filters by class.
    latest_ = reader::LatestAttempts(records_);
    ownerShown_ = reader::SeveralOwners(records_);
    endResetModel();
}

// The flags go by position and must cover all of records_, in the same order; at() throws if there
// are too few. A null pointer clears the marks, which differs from marking everyone as absent.
void ReportTableModel::MarkOnClassList(const std::vector<bool>* onList)
{
    for (std::size_t i = 0; i < records_.size(); ++i)
        records_[i].onClassList = onList ? std::optional<bool>(onList->at(i)) : std::nullopt;
    // Without rows the last index would be invalid. No roles are named in the signal, so views
    // take all of them as changed.
    if (!records_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A table has no child rows, so a valid parent gets 0.
int ReportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const
{
    // Who handed each report in says something only where reports come from
    // more than one account; a folder one account filled (copied from a
    // stick) keeps the table as narrow as before. Oddal is the last column.
    const auto all = static_cast<int>(reader::ShownColumns().size());
    // Dropping the last column leaves the other numbers as they are, so a column number can index
    // ShownColumns() directly in both cases.
    return parent.isValid() ? 0 : ownerShown_ ? all : all - 1;
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const
{
    // Keeps the unchecked indexing below within range, the hidden last column included.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const reader::ReportRecord& r = records_[static_cast<std::size_t>(index.row())];
    const reader::RecordColumn& column = *reader::ShownColumns()[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return reader::ShownText(column, r);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(column.figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Read by ReportSortProxy::lessThan. A column without its own key sorts by the text it shows.
    case SortRole:
        return column.sortKey ? column.sortKey(r) : QVariant(reader::ShownText(column, r));
    case Qt::BackgroundRole:
        // The test on op comes first, so *op is not reached for columns without an operation.
        if (const std::optional<Operation> op = OperationOfColumn(column.id); op && reader::WeakOperation(r, *op))
            return QColor(255, 205, 205);
        return {};
    // This text is read in place of the cell's own, so it repeats the percentage before the
    // warning.
    case Qt::AccessibleTextRole:
        // A screen reader hears what the colour says.
        if (const std::optional<Operation> op = OperationOfColumn(column.id); op && reader::WeakOperation(r, *op))
            return reader::CommaCut2(*r.OperationPercent(*op))
                   + QStringLiteral(" %, pod mejo za oceno zadostno (%1 %)")
                         .arg(LimitPercentText(r.scale.tenths[0], u','));
        return {};
    // The first test that holds decides the tip, so their order matters: on a name that differs
    // from the row's name, the tip about the class list does not appear.
    case Qt::ToolTipRole:
        if (column.id == reader::ColumnId::File)
            return FileTip(r);
        if (column.id == reader::ColumnId::Name && r.RowName() != r.name)
            return QStringLiteral("V tem poročilu: %1").arg(r.name);
        if (column.id == reader::ColumnId::Class && !r.className.isEmpty())
            return r.classFolder.isEmpty() ? QStringLiteral("Razred s konca imena")
                                           : QStringLiteral("Razred iz imena mape »%1«").arg(r.classFolder);
        if (column.id == reader::ColumnId::Percent)
            if (const QString shares = OperationShares(r); !shares.isEmpty())
                return shares;
        if (const std::optional<Operation> op = OperationOfColumn(column.id); op && reader::WeakOperation(r, *op))
            return QStringLiteral("Pod mejo za oceno zadostno (%1 %)").arg(LimitPercentText(r.scale.tenths[0], u','));
        // onClassList has three states. Without a class list it is empty, which does not equal
        // false, so no tip is given.
        if (column.id == reader::ColumnId::Name && r.onClassList == false)
            return QStringLiteral("Učenca ni na seznamu razreda.");
        if (column.id == reader::ColumnId::Grade && r.otherScale)
            return QStringLiteral("Ocenjeno po lestvici %1, ne po lestvici šole.").arg(reader::ScaleText(r.scale));
        // The two flags are independent; when both are set, the sentences are joined with a space.
        if (column.id == reader::ColumnId::Owner && (r.pupilFromAccounts || r.accountForPupils)) {
            QStringList tips;
            if (r.pupilFromAccounts)
                tips << QStringLiteral("Poročila tega učenca so oddana iz več računov.");
            if (r.accountForPupils)
                tips << QStringLiteral("Ta račun je oddal poročila pod imeni več učencev.");
            return tips.join(u' ');
        }
        return {};
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings and sections out of range are left to Qt's default.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const reader::RecordColumn& column = *reader::ShownColumns()[static_cast<std::size_t>(section)];
    const QString heading = QString::fromUtf16(column.heading);
    // The operations' shares under their signs ("+ %"), which keeps the
    // table as narrow as the window; their names are in the tooltip and what
    // a screen reader says.
    const std::optional<Operation> op = OperationOfColumn(column.id);
    switch (role) {
    case Qt::DisplayRole:
        return op ? SignOf(TypesetSigns(), *op) + QStringLiteral(" %") : heading;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return op ? QVariant(heading) : QVariant();
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}

// nullopt shows every class, while an empty string picks just the records whose class name is
// empty.
void ReportSortProxy::SetClassFilter(const std::optional<QString>& className)
{
    className_ = className;
    // Makes the proxy ask filterAcceptsRow again for its rows.
    invalidateFilter();
}

void ReportSortProxy::SetLatestOnly(bool latestOnly)
{
    latestOnly_ = latestOnly;
    invalidateFilter();
}

// The cast is not checked at run time, so the proxy's source must be a ReportTableModel and be set
// before anything here is called.
const ReportTableModel& ReportSortProxy::Source() const
{
    return *static_cast<const ReportTableModel*>(sourceModel());
}

// Gives the records in the order the table shows them, sorted and filtered. The pointers lead into
// the model's own vector and last only until its next SetRecords.
std::vector<const reader::ReportRecord*> ReportSortProxy::VisibleRecords() const
{
    std::vector<const reader::ReportRecord*> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        out.push_back(&RecordAt(index(row, 0)));
    return out;
}

// Needs a valid index of this proxy: an invalid one maps to row -1, which the cast turns into a
// huge index.
const reader::ReportRecord& ReportSortProxy::RecordAt(const QModelIndex& proxyIndex) const
{
    return Source().Records()[static_cast<std::size_t>(mapToSource(proxyIndex).row())];
}

bool ReportSortProxy::InChosenClass(int sourceRow) const
{
    return !className_ || Source().Records()[static_cast<std::size_t>(sourceRow)].className == *className_;
}

// Both filters must let the row through. The row number is the source model's, so it needs no
// mapping.
bool ReportSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (latestOnly_ && !Source().IsLatest(sourceRow))
        return false;
    return InChosenClass(sourceRow);
}

// Qt passes indexes of the source model here, so their rows index Records() directly. For a
// descending sort it swaps the arguments, which also turns round the order of one pupil's
// attempts.
bool ReportSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant l = left.data(ReportTableModel::SortRole);
    const QVariant r = right.data(ReportTableModel::SortRole);
    switch (reader::ShownColumns()[static_cast<std::size_t>(left.column())]->order) {
    case reader::ColumnOrder::Names: {
        // One pupil's attempts in the order they were made, whatever the
        // files' order; an unknown date first.
        const int byName = reader::CompareNames(l.toString(), r.toString());
        if (byName != 0)
            return byName < 0;
        const QDateTime& a = Source().Records()[static_cast<std::size_t>(left.row())].when;
        const QDateTime& b = Source().Records()[static_cast<std::size_t>(right.row())].when;
        // Two undated attempts count as equal, since neither is less than the other.
        if (a.isValid() != b.isValid())
            return !a.isValid();
        return a.isValid() && a < b;
    }
    case reader::ColumnOrder::Text:
        return l.toString() < r.toString();
    case reader::ColumnOrder::Keys:
        break;
    }
    // Keys that cannot be ordered against each other count as not less.
    return QVariant::compare(l, r) == QPartialOrdering::Less;
}

}  // namespace kvizomat::teacher
