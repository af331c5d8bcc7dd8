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

// Lays out an OverviewPage on A4 sheets and paints it, for a printer and a PDF alike.
// PaintOverviewPages fixes the page layout, starts the painter and shrinks the type for a wide
// table, then paints head, table, notes and charts in that order. These parts share one Pages
// cursor: each starts at the y where the one before stopped, and all but the head can begin a new
// page. They also share the painter and the font last set on it, so the order of the calls
// matters.
constexpr double kMarginMm = 15;
constexpr double kChartHeightMm = 60;

// The pages being painted and where the next line goes on the current one.
struct Pages {
    QPagedPaintDevice& device;
    QPainter& p;
    double mm;  // device pixels in a millimetre
    // The printable area, in device pixels from its top-left corner.
    int width;
    int height;
    int y = 0;

    // Rounds down to whole pixels: at 300 dots per inch a millimetre is 11.81 pixels, so Mm(2)
    // gives 23.
    int Mm(double millimetres) const { return static_cast<int>(millimetres * mm); }
    void NewPage()
    {
        device.newPage();
        y = 0;
    }
};

struct PageFonts {
    QFont body;
    QFont bold;
    QFont title;
};

// Each column as wide as its widest text.
std::vector<int> ColumnWidths(const OverviewPage& page, const QFont& font, const Pages& pages)
{
    QFont heading = font;
    heading.setBold(true);
    // Measured for the device, not the screen, since the same point size takes a different number
    // of pixels on each.
    const QFontMetrics metrics(font, &pages.device);
    const QFontMetrics boldMetrics(heading, &pages.device);
    std::vector<int> widths(static_cast<std::size_t>(page.headers.size()), 0);
    for (qsizetype c = 0; c < page.headers.size(); ++c) {
        int w = boldMetrics.horizontalAdvance(page.headers[c]);
        // value(c) gives an empty text for a row shorter than the headers, so such a row does not
        // widen the column.
        for (const QStringList& row : page.rows)
            w = std::max(w, metrics.horizontalAdvance(row.value(c)));
        // The text is drawn 1 mm into its column, so 2 mm leave the same gap on its right.
        widths[static_cast<std::size_t>(c)] = w + pages.Mm(2);
    }
    return widths;
}

int Total(const std::vector<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// The heading, what the page shows and the summary.
void PaintHead(Pages& pages, const OverviewPage& page, const PageFonts& fonts)
{
    QPainter& p = pages.p;
    p.setFont(fonts.title);
    p.drawText(QRect(0, pages.y, pages.width, p.fontMetrics().height()), Qt::AlignLeft, page.heading);
    pages.y += p.fontMetrics().height() + pages.Mm(2);
    p.setFont(fonts.body);
    for (const QString& line : page.details) {
        // Measures the wrapped line first, then draws into the measured rectangle, whose bottom
        // moves the cursor. bottom() is the last pixel inside, hence the 1 added below: a
        // rectangle from 100 with height 40 ends at 139, and the next line starts at 140.
        const QRect detail = p.boundingRect(QRect(0, pages.y, pages.width, pages.height), Qt::TextWordWrap, line);
        p.drawText(detail, Qt::TextWordWrap, line);
        pages.y = detail.bottom() + 1;
    }
    if (!page.details.isEmpty())
        pages.y += pages.Mm(2);
    const QRect summary = p.boundingRect(QRect(0, pages.y, pages.width, pages.height), Qt::TextWordWrap, page.summary);
    p.drawText(summary, Qt::TextWordWrap, page.summary);
    pages.y = summary.bottom() + pages.Mm(4);
}

// The table, its heading again on every page it goes on to.
void PaintTable(Pages& pages, const OverviewPage& page, const PageFonts& fonts, const std::vector<int>& widths)
{
    QPainter& p = pages.p;
    // Relies on PaintHead having left the body font on the painter. The height is taken once,
    // before drawRow starts switching fonts.
    const int rowHeight = p.fontMetrics().height() + pages.Mm(1);
    const auto drawRow = [&](const QStringList& cells, const QFont& font) {
        p.setFont(font);
        int x = 0;
        // Stops at the shorter of the two, so a row with more cells than there are headers does
        // not read past the widths.
        for (qsizetype c = 0; c < cells.size() && c < static_cast<qsizetype>(widths.size()); ++c) {
            p.drawText(QRect(x + pages.Mm(1), pages.y, widths[static_cast<std::size_t>(c)], rowHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
            x += widths[static_cast<std::size_t>(c)];
        }
        pages.y += rowHeight;
        p.drawLine(0, pages.y, std::min(pages.width, Total(widths)), pages.y);
    };
    drawRow(page.headers, fonts.bold);
    for (const QStringList& row : page.rows) {
        // Asked before drawing, so a row is not split between pages. With a height of 1000 and
        // rows of 30, a row at 970 still fits and one at 971 goes to the next page.
        if (pages.y + rowHeight > pages.height) {
            pages.NewPage();
            drawRow(page.headers, fonts.bold);
        }
        drawRow(row, fonts.body);
    }
}

// Who has not handed in and the errors the answers match, under the table.
void PaintNotes(Pages& pages, const OverviewPage& page, const PageFonts& fonts)
{
    QPainter& p = pages.p;
    p.setFont(fonts.body);
    if (!page.notes.isEmpty())
        pages.y += pages.Mm(3);
    for (const QString& note : page.notes) {
        const QRect area = p.boundingRect(QRect(0, pages.y, pages.width, pages.height), Qt::TextWordWrap, note);
        if (area.bottom() > pages.height)
            pages.NewPage();
        // Measured again because NewPage may have moved the cursor to the top, which makes the
        // first rectangle out of date.
        const QRect placed = p.boundingRect(QRect(0, pages.y, pages.width, pages.height), Qt::TextWordWrap, note);
        p.drawText(placed, Qt::TextWordWrap, note);
        pages.y = placed.bottom() + pages.Mm(1);
    }
}

// The two charts side by side under the table, on a page of their own
// when the table leaves no room.
void PaintCharts(Pages& pages, const OverviewPage& page, const PageFonts& fonts)
{
    QPainter& p = pages.p;
    const int chartHeight = pages.Mm(kChartHeightMm);
    const int headingHeight = QFontMetrics(fonts.bold, &pages.device).height();
    pages.y += pages.Mm(6);
    // Heading and charts are tested as one block, so the headings are not left behind at the foot
    // of a page.
    if (pages.y + headingHeight + chartHeight > pages.height)
        pages.NewPage();
    const int width = pages.width;
    // For an odd width the right half takes the spare pixel, through width - half.
    const int half = width / 2;
    p.setFont(fonts.bold);
    p.drawText(QRect(0, pages.y, half, headingHeight), Qt::AlignLeft, QStringLiteral("Ocene"));
    p.drawText(QRect(half, pages.y, width - half, headingHeight), Qt::AlignLeft,
               QStringLiteral("Točke po računskih operacijah"));
    pages.y += headingHeight;
    p.setFont(fonts.body);
    // A null chart leaves its space blank under the heading. The left chart gives up 5 mm as the
    // gap between the two.
    if (page.grades)
        page.grades->Paint(p, QRect(0, pages.y, half - pages.Mm(5), chartHeight));
    if (page.operations)
        page.operations->Paint(p, QRect(half, pages.y, width - half, chartHeight));
}

}  // namespace

bool PaintOverviewPages(QPagedPaintDevice& device, const OverviewPage& page)
{
    // Set before the painter begins and before the width and height are read below, as both depend
    // on the margins. A4 less 15 mm on each side leaves 180 by 267 mm.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device))
        return false;
    Pages pages{device, p, device.logicalDpiY() / 25.4, device.width(), device.height()};

    PageFonts fonts{QFont(QStringLiteral("Liberation Sans")), {}, {}};
    fonts.body.setPointSizeF(9);
    fonts.bold = fonts.body;
    fonts.bold.setBold(true);
    fonts.title = fonts.bold;
    fonts.title.setPointSizeF(14);
    // A smaller type when the table would not fit across the page.
    std::vector<int> widths = ColumnWidths(page, fonts.body, pages);
    // Goes down from 9 points in half-point steps and stops at 5 at the latest, after eight steps.
    // The widths are measured anew each time, and the title keeps its 14 points.
    while (Total(widths) > pages.width && fonts.body.pointSizeF() > 5) {
        fonts.body.setPointSizeF(fonts.body.pointSizeF() - 0.5);
        fonts.bold.setPointSizeF(fonts.body.pointSizeF());
        widths = ColumnWidths(page, fonts.body, pages);
    }

    PaintHead(pages, page, fonts);
    PaintTable(pages, page, fonts, widths);
    PaintNotes(pages, page, fonts);
    PaintCharts(pages, page, fonts);
    // Ends the painting explicitly, so that a failure to finish the document also reaches the
    // caller as false.
    return p.end();
}

}  // namespace kvizomat::teacher
