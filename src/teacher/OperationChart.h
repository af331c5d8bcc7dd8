// SPDX-License-Identifier: GPL-3.0-or-later
// Which operation the class gets wrong: for each of the four operations two
// bars, the share of points earned in the upper (smaller) and in the lower
// (larger) exercise.
#pragma once

#include "reader/page/ReportRecord.h"

#include "ClassChart.h"

#include <array>
#include <optional>

namespace kvizomat::teacher {

class OperationChart final : public ClassChart {
    Q_OBJECT
public:
    explicit OperationChart(QWidget* parent = nullptr);

    // The points of the class by operation, as summed from the reports.
    void SetPoints(const std::array<reader::OperationPoints, reader::kOperationCount>& points);
    // Percent earned, by operation; [0] the upper, [1] the lower exercise.
    // Empty where no points were possible.
    using Shares = std::array<std::array<std::optional<double>, 2>, reader::kOperationCount>;
    const Shares& Percentages() const { return shares_; }
    // "Seštevanje: zgornji račun 87,50 %, spodnji račun 75,00 %; ...": what
    // a screen reader says.
    QString Description() const override;

    void Paint(QPainter& p, const QRect& area) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    Shares shares_{};
};

}  // namespace kvizomat::teacher
