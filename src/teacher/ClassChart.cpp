// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassChart.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kvizomat::teacher {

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
    QStylePainter p(this);
    // Where the keyboard is, as the style shows it on its own controls: under
    // the chart, so that a tinted frame leaves the bars their colours. Only
    // on the screen; the printed page never has it.
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.backgroundColor = palette().color(backgroundRole());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
    p.setRenderHint(QPainter::Antialiasing);
    Paint(p, rect().adjusted(6, 6, -6, -6));
}

}  // namespace kvizomat::teacher
