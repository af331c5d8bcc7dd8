// SPDX-License-Identifier: GPL-3.0-or-later
// A bar for each grade 1 to 5, as tall as the number of pupils who got it.
#pragma once

#include <QWidget>

class QPainter;

#include <array>

namespace kvizomat::pregled {

class GradeChart final : public QWidget {
    Q_OBJECT
public:
    explicit GradeChart(QWidget* parent = nullptr);

    void SetCounts(const std::array<int, 5>& counts);
    const std::array<int, 5>& Counts() const { return counts_; }
    // "Nezadostno (1): 0, Zadostno (2): 1, ...": what a screen reader says.
    QString Description() const;

    // Draws the chart into area: the window's paint and the printed page.
    void Paint(QPainter& p, const QRect& area) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int, 5> counts_{};
};

}  // namespace kvizomat::pregled
