// SPDX-License-Identifier: GPL-3.0-or-later
// Gathering a page's words into lines and joining them back into texts.
#include "PageLines.h"

#include <algorithm>
#include <cmath>

namespace kvizomat::reader {

namespace {

// Lines of the report stand at least 5 mm apart; words of one line (the
// summary and the larger grade beside it) differ by a fraction of that.
constexpr double kSameLine = 1.5;

bool Finite(const PageWord& w)
{
    return std::isfinite(w.left) && std::isfinite(w.top) && std::isfinite(w.right) && std::isfinite(w.bottom);
}

}  // namespace

std::vector<PageLine> GatherLines(const std::vector<PageWord>& words)
{
    std::vector<const PageWord*> sorted;
    sorted.reserve(words.size());
    for (const PageWord& w : words)
        if (!w.text.isEmpty() && Finite(w))
            sorted.push_back(&w);
    std::sort(sorted.begin(), sorted.end(), [](const PageWord* a, const PageWord* b) {
        return a->bottom != b->bottom ? a->bottom < b->bottom : a->left < b->left;
    });

    std::vector<PageLine> lines;
    for (const PageWord* w : sorted) {
        if (lines.empty() || w->bottom - lines.back().bottom > kSameLine)
            lines.push_back({{}, w->bottom});
        lines.back().words.push_back(w);
    }
    for (PageLine& line : lines)
        std::stable_sort(line.words.begin(), line.words.end(),
                         [](const PageWord* a, const PageWord* b) { return a->left < b->left; });
    return lines;
}

QString JoinPrinted(const PageLine& line, std::size_t from, std::size_t to)
{
    QString out;
    for (std::size_t i = from; i < to && i < line.words.size(); ++i) {
        const PageWord& w = *line.words[i];
        if (i > from) {
            const double blank = 0.3 * (w.bottom - w.top);
            const double gap = w.left - line.words[i - 1]->right;
            int blanks = 1;
            if (blank > 0 && gap > blank && gap < 20 * blank)
                blanks = static_cast<int>(std::lround(gap / blank));
            out += QString(std::max(blanks, 1), u' ');
        }
        out += w.text;
    }
    return out;
}

QString JoinSingle(const PageLine& line)
{
    QString out;
    for (const PageWord* w : line.words) {
        if (!out.isEmpty())
            out += u' ';
        out += w->text;
    }
    return out;
}

const QString& WordAt(const PageLine& line, std::size_t i)
{
    static const QString none;
    return i < line.words.size() ? line.words[i]->text : none;
}

}  // namespace kvizomat::reader
