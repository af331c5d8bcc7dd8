// SPDX-License-Identifier: GPL-3.0-or-later
#include "OverviewPage.h"

#include "GradeChart.h"
#include "OperationChart.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace kvizomat::teacher {

namespace {

constexpr double kMarginMm = 15;
constexpr double kChartHeightMm = 60;

}  // namespace

bool PaintOverviewPages(QPagedPaintDevice& device, const OverviewPage& page)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device))
        return false;
    const double mm = device.logicalDpiY() / 25.4;
    // The printable area, in device pixels from its top-left corner.
    const int width = device.width();
    const int height = device.height();

    QFont body(QStringLiteral("Liberation Sans"));
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(14);

    // Each column as wide as its widest text; a smaller type when the table
    // would not fit across the page.
    const auto columnWidths = [&](const QFont& font) {
        QFont heading = font;
        heading.setBold(true);
        const QFontMetrics metrics(font, &device);
        const QFontMetrics boldMetrics(heading, &device);
        std::vector<int> widths(static_cast<std::size_t>(page.headers.size()), 0);
        for (qsizetype c = 0; c < page.headers.size(); ++c) {
            int w = boldMetrics.horizontalAdvance(page.headers[c]);
            for (const QStringList& row : page.rows)
                w = std::max(w, metrics.horizontalAdvance(row.value(c)));
            widths[static_cast<std::size_t>(c)] = w + static_cast<int>(2 * mm);
        }
        return widths;
    };
    std::vector<int> widths = columnWidths(body);
    auto total = [](const std::vector<int>& w) { return std::accumulate(w.begin(), w.end(), 0); };
    while (total(widths) > width && body.pointSizeF() > 5) {
        body.setPointSizeF(body.pointSizeF() - 0.5);
        bold.setPointSizeF(body.pointSizeF());
        widths = columnWidths(body);
    }

    int y = 0;
    p.setFont(title);
    p.drawText(QRect(0, y, width, p.fontMetrics().height()), Qt::AlignLeft, page.heading);
    y += p.fontMetrics().height() + static_cast<int>(2 * mm);
    p.setFont(body);
    for (const QString& line : page.details) {
        const QRect detail = p.boundingRect(QRect(0, y, width, height), Qt::TextWordWrap, line);
        p.drawText(detail, Qt::TextWordWrap, line);
        y = detail.bottom() + 1;
    }
    if (!page.details.isEmpty())
        y += static_cast<int>(2 * mm);
    const QRect summary = p.boundingRect(QRect(0, y, width, height), Qt::TextWordWrap, page.summary);
    p.drawText(summary, Qt::TextWordWrap, page.summary);
    y = summary.bottom() + static_cast<int>(4 * mm);

    const int rowHeight = p.fontMetrics().height() + static_cast<int>(mm);
    const auto drawRow = [&](const QStringList& cells, const QFont& font) {
        p.setFont(font);
        int x = 0;
        for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(widths.size()); ++c) {
            p.drawText(QRect(x + static_cast<int>(mm), y, widths[static_cast<std::size_t>(c)], rowHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
            x += widths[static_cast<std::size_t>(c)];
        }
        y += rowHeight;
        p.drawLine(0, y, std::min(width, total(widths)), y);
    };
    drawRow(page.headers, bold);
    for (const QStringList& row : page.rows) {
        if (y + rowHeight > height) {
            device.newPage();
            y = 0;
            drawRow(page.headers, bold);
        }
        drawRow(row, body);
    }

    // Who has not handed in and the errors the answers match, under the table.
    p.setFont(body);
    if (!page.notes.isEmpty())
        y += static_cast<int>(3 * mm);
    for (const QString& note : page.notes) {
        const QRect area = p.boundingRect(QRect(0, y, width, height), Qt::TextWordWrap, note);
        if (area.bottom() > height) {
            device.newPage();
            y = 0;
        }
        const QRect placed = p.boundingRect(QRect(0, y, width, height), Qt::TextWordWrap, note);
        p.drawText(placed, Qt::TextWordWrap, note);
        y = placed.bottom() + static_cast<int>(mm);
    }

    // The two charts side by side under the table, on a page of their own
    // when the table leaves no room.
    const int chartHeight = static_cast<int>(kChartHeightMm * mm);
    const int headingHeight = QFontMetrics(bold, &device).height();
    y += static_cast<int>(6 * mm);
    if (y + headingHeight + chartHeight > height) {
        device.newPage();
        y = 0;
    }
    const int half = width / 2;
    p.setFont(bold);
    p.drawText(QRect(0, y, half, headingHeight), Qt::AlignLeft, QStringLiteral("Ocene"));
    p.drawText(QRect(half, y, width - half, headingHeight), Qt::AlignLeft,
               QStringLiteral("Točke po računskih operacijah"));
    y += headingHeight;
    p.setFont(body);
    if (page.grades)
        page.grades->Paint(p, QRect(0, y, half - static_cast<int>(5 * mm), chartHeight));
    if (page.operations)
        page.operations->Paint(p, QRect(half, y, width - half, chartHeight));
    return p.end();
}

}  // namespace kvizomat::teacher
