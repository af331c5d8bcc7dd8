// SPDX-License-Identifier: GPL-3.0-or-later
// The overview on paper: a heading, what it shows (folder, class, attempts,
// when it was made), the summary, the table as shown (over
// as many A4 pages as it needs) and both charts, for a printer or a PDF file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace kvizomat::teacher {

class GradeChart;
class OperationChart;

struct OverviewPage {
    QString heading;
    QStringList details;  // a line each, under the heading
    QString summary;
    QStringList headers;
    QList<QStringList> rows;
    QStringList notes;  // a paragraph each, after the table
    const GradeChart* grades = nullptr;
    const OperationChart* operations = nullptr;
};

// Sets the device to A4 portrait and paints the pages; false when the device
// cannot be painted on.
bool PaintOverviewPages(QPagedPaintDevice& device, const OverviewPage& page);

}  // namespace kvizomat::teacher
