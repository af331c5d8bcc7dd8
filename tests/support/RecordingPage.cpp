// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingPage.h"

#include <algorithm>

namespace kvizomat::test {

// Turns drawing calls into a list of records instead of a page. Each call appends one PageOp to
// ops, in call order, with the fields it does not use left at their defaults, so records of the
// same call with the same arguments compare equal. texts() and lines() filter that list
// afterwards, and the stream operators make the records legible when a comparison fails.
int RecordingPage::RegisterFont(const std::string& baseFontName)
{
    // Recorded before the lookup, so a repeated registration still shows in ops although fonts
    // does not grow.
    ops.push_back({PageOp::Kind::RegisterFont, QString::fromStdString(baseFontName)});
    // A base name seen before keeps its index: registering A, B and A again returns 0, 1 and 0.
    auto it = std::find(fonts.begin(), fonts.end(), baseFontName);
    if (it != fonts.end())
        return static_cast<int>(it - fonts.begin());
    fonts.push_back(baseFontName);
    return static_cast<int>(fonts.size() - 1);
}

void RecordingPage::SetFont(int fontIndex, int sizePoints)
{
    PageOp op{PageOp::Kind::SetFont, {}};
    op.font = fontIndex;
    op.size = sizePoints;
    ops.push_back(op);
}

void RecordingPage::SetFillColor(RgbColor color)
{
    PageOp op{PageOp::Kind::SetFillColor, {}};
    op.color = color;
    ops.push_back(op);
}

void RecordingPage::PutText(float x, float y, const QString& text)
{
    PageOp op{PageOp::Kind::PutText, text};
    op.x1 = x;
    op.y1 = y;
    ops.push_back(op);
}

void RecordingPage::PutLine(float x1, float y1, float x2, float y2, float lineWidth)
{
    PageOp op{PageOp::Kind::PutLine, {}};
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.width = lineWidth;
    ops.push_back(op);
}

// Rebuilt from ops on each call, in drawing order. The font and colour in force are dropped, so a
// test of those has to read ops.
std::vector<TextAt> RecordingPage::texts() const
{
    std::vector<TextAt> out;
    for (const auto& op : ops)
        if (op.kind == PageOp::Kind::PutText)
            out.push_back({op.x1, op.y1, op.text});
    return out;
}

std::vector<LineAt> RecordingPage::lines() const
{
    std::vector<LineAt> out;
    for (const auto& op : ops)
        if (op.kind == PageOp::Kind::PutLine)
            out.push_back({op.x1, op.y1, op.x2, op.y2, op.width});
    return out;
}

std::ostream& operator<<(std::ostream& os, const PageOp& op)
{
    switch (op.kind) {
    case PageOp::Kind::RegisterFont:
        return os << "RegisterFont(" << op.text.toStdString() << ")";
    case PageOp::Kind::SetFont:
        return os << "SetFont(" << op.font << ", " << op.size << ")";
    case PageOp::Kind::SetFillColor:
        return os << "SetFillColor(" << op.color << ")";
    case PageOp::Kind::PutText:
        return os << "PutText(" << op.x1 << ", " << op.y1 << ", \"" << op.text.toStdString() << "\")";
    case PageOp::Kind::PutLine:
        return os << "PutLine(" << op.x1 << ", " << op.y1 << ", " << op.x2 << ", " << op.y2 << ", " << op.width << ")";
    }
    // Reached only when kind holds a value outside the enumerators; nothing is printed then.
    return os;
}

std::ostream& operator<<(std::ostream& os, const TextAt& t)
{
    return os << "(" << t.x << ", " << t.y << ", \"" << t.text.toStdString() << "\")";
}

std::ostream& operator<<(std::ostream& os, const LineAt& l)
{
    return os << "(" << l.x1 << ", " << l.y1 << " -> " << l.x2 << ", " << l.y2 << " w " << l.width << ")";
}

}  // namespace kvizomat::test
