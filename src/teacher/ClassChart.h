// SPDX-License-Identifier: GPL-3.0-or-later
// What the overview's charts share: one Paint for the window and the printed
// page, a description that a screen reader hears and the tooltip shows, and
// a place in the Tab order, where the description is heard.
#pragma once

#include <QWidget>

class QPainter;

namespace kvizomat::teacher {

class ClassChart : public QWidget {
    Q_OBJECT
public:
    ClassChart(const QString& accessibleName, QWidget* parent);

    // What a screen reader says of the chart.
    virtual QString Description() const = 0;
    // Draws the chart into area: the window's paint and the printed page.
    virtual void Paint(QPainter& p, const QRect& area) const = 0;

protected:
    // After the figures change: the description, the tooltip and the picture follow.
    void FiguresChanged();
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kvizomat::teacher
