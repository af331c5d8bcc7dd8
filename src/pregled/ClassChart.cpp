// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassChart.h"

#include <QPainter>

namespace kvizomat::pregled {

ClassChart::ClassChart(const QString& accessibleName, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(accessibleName);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Tab reaches every chart, so that a screen reader reads its description.
    setFocusPolicy(Qt::TabFocus);
}

void ClassChart::FiguresChanged()
{
    setAccessibleDescription(Description());
    setToolTip(Description());
    update();
}

void ClassChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint(p, rect().adjusted(6, 6, -6, -6));
}

}  // namespace kvizomat::pregled
