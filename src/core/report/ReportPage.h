// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface of the graded report: the few page operations the report
// needs to draw its texts and the checks' results. Positions are millimetres
// from the top-left corner of the page, Y growing downwards; a text's Y is its
// baseline.
// The PDF page implements it; tests and benchmarks use recording pages.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace kvizomat {

// 0xRRGGBB; the report only ever selects black.
using RgbColor = std::uint32_t;
inline constexpr RgbColor kBlack = 0x000000;

class ReportPage {
public:
    virtual ~ReportPage() = default;

    // Registers a standard PDF font by its base name. Registering a name again
    // returns the index given the first time and adds nothing.
    virtual int RegisterFont(const std::string& baseFontName) = 0;
    // Selects the font for every following text.
    virtual void SetFont(int fontIndex, int sizePoints) = 0;
    // The colour of the following texts.
    virtual void SetFillColor(RgbColor color) = 0;
    // Plain text with its baseline at (x, y), in the current font and colour.
    virtual void PutText(float x, float y, const QString& text) = 0;
    // A stroked straight line; lineWidth is in PDF points, not millimetres.
    virtual void PutLine(float x1, float y1, float x2, float y2, float lineWidth) = 0;
};

}  // namespace kvizomat
