// SPDX-License-Identifier: GPL-3.0-or-later
#include "GradeChart.h"

#include "report/ReportWords.h"

#include <QPainter>

#include <algorithm>

namespace kvizomat::teacher {

// Shows how many pupils got each of five grades, as bars and as a sentence. SetCounts stores the
// counts and calls FiguresChanged, which renews the description, the tooltip and the picture from
// them. Paint takes its measures from the area and the painter's font, and its colours from the
// widget's palette.
GradeChart::GradeChart(QWidget* parent) : ClassChart(QStringLiteral("Graf ocen"), parent)
{
    // Set here because the base class's constructor cannot reach this class's Description.
    setAccessibleDescription(Description());
}

void GradeChart::SetCounts(const std::array<int, 5>& counts)
{
    counts_ = counts;
    FiguresChanged();
}

QString GradeChart::Description() const
{
    QStringList parts;
    for (int g = 0; g < 5; ++g)
        parts << QStringLiteral("%1 (%2): %3")
                     .arg(words::kGradeWords[static_cast<std::size_t>(g)].written)
                     .arg(g + 1)
                     .arg(counts_[static_cast<std::size_t>(g)]);
    return parts.join(QStringLiteral(", "));
}

QSize GradeChart::sizeHint() const
{
    return {280, 200};
}

QSize GradeChart::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    // Each grade gets one and a half line heights of width: a line of 16 gives 120 by 80.
    return {5 * 3 * line / 2, 5 * line};
}

void GradeChart::Paint(QPainter& p, const QRect& area) const
{
    const int line = p.fontMetrics().height();
    // At least 1, so that a class without grades does not divide by zero below.
    const int most = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
    const int barsTop = area.top() + line;            // room for the count over the tallest bar
    const int barsBottom = area.bottom() - line - 2;  // room for the grade under each bar
    const double slot = area.width() / 5.0;
    const QColor bar = palette().color(QPalette::Highlight);

    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(area.left(), barsBottom, area.right(), barsBottom);
    for (int g = 0; g < 5; ++g) {
        const int count = counts_[static_cast<std::size_t>(g)];
        // A fifth of the slot stays free on each side: a slot of 50 puts the bar 10 in and 30
        // wide.
        const int left = area.left() + static_cast<int>(slot * g + slot * 0.2);
        const int width = std::max(1, static_cast<int>(slot * 0.6));
        // Multiplied before dividing, to keep integer precision: 2 of at most 5 over 100 pixels
        // gives 40.
        const int height = (barsBottom - barsTop) * count / most;
        const QRect column(left, barsBottom - height, width, height);
        p.fillRect(column, bar);
        p.drawText(QRect(left - width / 2, column.top() - line, 2 * width, line), Qt::AlignCenter,
                   QString::number(count));
        p.drawText(QRect(left - width / 2, barsBottom + 2, 2 * width, line), Qt::AlignCenter, QString::number(g + 1));
    }
}

}  // namespace kvizomat::teacher
