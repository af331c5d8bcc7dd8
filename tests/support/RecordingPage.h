// SPDX-License-Identifier: GPL-3.0-or-later
// A ReportPage that remembers every call, so tests can compare texts, fonts
// and positions exactly.
#pragma once

#include "report/ReportPage.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

namespace kvizomat::test {

struct PageOp {
    enum class Kind { RegisterFont, SetFont, SetFillColor, PutText, PutLine };
    Kind kind;
    QString text;  // PutText: the text; RegisterFont: the base name
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
    int font = 0, size = 0;  // SetFont
    RgbColor color = 0;      // SetFillColor

    bool operator==(const PageOp&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PageOp& op);

struct TextAt {
    float x, y;
    QString text;
    bool operator==(const TextAt&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TextAt& t);

struct LineAt {
    float x1, y1, x2, y2, width;
    bool operator==(const LineAt&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LineAt& l);

class RecordingPage final : public ReportPage {
public:
    int RegisterFont(const std::string& baseFontName) override;
    void SetFont(int fontIndex, int sizePoints) override;
    void SetFillColor(RgbColor color) override;
    void PutText(float x, float y, const QString& text) override;
    void PutLine(float x1, float y1, float x2, float y2, float lineWidth) override;

    std::vector<PageOp> ops;
    std::vector<std::string> fonts;  // registered base names, index = position

    std::vector<TextAt> texts() const;
    std::vector<LineAt> lines() const;
};

}  // namespace kvizomat::test
