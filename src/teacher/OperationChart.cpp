// SPDX-License-Identifier: GPL-3.0-or-later
#include "OperationChart.h"

#include "reader/class/ClassSummary.h"
#include "reader/class/CommaNumbers.h"

#include "report/ReportWords.h"
#include "sheet/ExerciseSheet.h"

#include <QPainter>

#include <cmath>

namespace kvizomat::teacher {

namespace {

// Shows the share of points reached in the upper and the lower exercise of each operation, as
// pairs of bars and as a sentence. SetPoints works out the shares once, and Description and Paint
// both read them from shares_, so words and picture agree. A missing share is kept apart from zero
// throughout: the sentence says there is no data, and the chart puts a dash where the number would
// be.
QString Percent(const std::optional<double>& share)
{
    return share ? reader::CommaFixed2(*share) + QStringLiteral(" %") : QStringLiteral("ni podatkov");
}

}  // namespace

OperationChart::OperationChart(QWidget* parent) : ClassChart(QStringLiteral("Graf računskih operacij"), parent)
{
    setAccessibleDescription(Description());
}

void OperationChart::SetPoints(const std::array<reader::OperationPoints, reader::kOperationCount>& points)
{
    // The first index is the operation, in the order that kSections and the Operation enum are
    // also indexed by below; the second is 0 for the upper exercise and 1 for the lower.
    for (std::size_t op = 0; op < reader::kOperationCount; ++op) {
        shares_[op][0] = reader::Share(points[op].upper);
        shares_[op][1] = reader::Share(points[op].lower);
    }
    FiguresChanged();
}

QString OperationChart::Description() const
{
    QStringList parts;
    for (std::size_t op = 0; op < reader::kOperationCount; ++op)
        parts << QStringLiteral("%1: zgornji račun %2, spodnji račun %3")
                     .arg(words::kSections[op].written.toString(), Percent(shares_[op][0]), Percent(shares_[op][1]));
    return parts.join(QStringLiteral("; "));
}

QSize OperationChart::sizeHint() const
{
    return {320, 200};
}

QSize OperationChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    // In line heights, so that it grows with the font: a line of 16 gives 256 by 96.
    return {8 * 2 * line, 6 * line};
}

void OperationChart::Paint(QPainter& p, const QRect& area) const
{
    const int line = p.fontMetrics().height();
    // The rows are measured up from the bottom: legend, signs, then the bars' base line. With an
    // area from 0 to 199 and a line of 16, legendTop is 183, barsBottom 163 and barsTop 16.
    const int legendTop = area.bottom() - line;
    const int barsTop = area.top() + line;        // room for the share over a full bar
    const int barsBottom = legendTop - line - 4;  // room for the sign under each pair
    const double slot = area.width() / static_cast<double>(reader::kOperationCount);
    const QColor colours[2] = {palette().color(QPalette::Highlight), palette().color(QPalette::Highlight).lighter(160)};
    const QColor text = palette().color(QPalette::WindowText);

    p.setPen(text);
    p.drawLine(area.left(), barsBottom, area.right(), barsBottom);
    for (std::size_t op = 0; op < reader::kOperationCount; ++op) {
        // A tenth of the slot is left free on each side and each bar takes four tenths: a slot of
        // 80 starts its pair 8 in, with bars 32 apart.
        const double groupLeft = area.left() + slot * static_cast<double>(op) + slot * 0.1;
        const int width = std::max(1, static_cast<int>(slot * 0.4));
        for (std::size_t half = 0; half < 2; ++half) {
            const std::optional<double>& share = shares_[op][half];
            const int left = static_cast<int>(groupLeft) + static_cast<int>(half) * width;
            // A share is a percentage of the full height, not of the tallest bar: 50 over 147
            // pixels is 73.5, rounded to 74.
            const int height = share ? static_cast<int>(std::lround((barsBottom - barsTop) * *share / 100)) : 0;
            // One pixel narrower than its step, which keeps the two bars of a pair apart.
            const QRect bar(left, barsBottom - height, width - 1, height);
            p.fillRect(bar, colours[half]);
            // With no share the height is 0, so the dash stands just above the base line.
            p.drawText(QRect(left - width / 2, bar.top() - line, 2 * width, line), Qt::AlignCenter,
                       share ? QString::number(std::lround(*share)) : QStringLiteral("–"));
        }
        // Under each pair of bars: the operation's sign as typesetting writes it.
        p.drawText(QRect(static_cast<int>(groupLeft), barsBottom + 2, 2 * width, line), Qt::AlignCenter,
                   SignOf(TypesetSigns(), static_cast<Operation>(op)));
    }
    // The legend: which bar is which exercise.
    int x = area.left();
    const QString labels[2] = {QStringLiteral("zgornji račun (%)"), QStringLiteral("spodnji račun (%)")};
    for (std::size_t half = 0; half < 2; ++half) {
        // A square of half a line height, a quarter down, sits level with the middle of its label.
        p.fillRect(QRect(x, legendTop + line / 4, line / 2, line / 2), colours[half]);
        x += line;
        p.drawText(QRect(x, legendTop, area.right() - x, line), Qt::AlignLeft | Qt::AlignVCenter, labels[half]);
        // Past the measured label and one more line height, where the second entry begins.
        x += p.fontMetrics().horizontalAdvance(labels[half]) + line;
    }
}

}  // namespace kvizomat::teacher
