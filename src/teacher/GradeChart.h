// SPDX-License-Identifier: GPL-3.0-or-later
// A bar for each grade 1 to 5, as tall as the number of pupils who got it.
#pragma once

#include "ClassChart.h"

#include <array>

namespace kvizomat::teacher {

class GradeChart final : public ClassChart {
    Q_OBJECT
public:
    explicit GradeChart(QWidget* parent = nullptr);

    void SetCounts(const std::array<int, 5>& counts);
    const std::array<int, 5>& Counts() const { return counts_; }
    // "Nezadostno (1): 0, Zadostno (2): 1, ...": what a screen reader says.
    QString Description() const override;

    void Paint(QPainter& p, const QRect& area) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    std::array<int, 5> counts_{};
};

}  // namespace kvizomat::teacher
