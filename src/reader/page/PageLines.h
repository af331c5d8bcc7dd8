// SPDX-License-Identifier: GPL-3.0-or-later
// A report page's words gathered into lines by their baselines, top to
// bottom, each left to right, and the lines' words joined back into texts.
#pragma once

#include "ReportPageParser.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace kvizomat::reader {

struct PageLine {
    std::vector<const PageWord*> words;  // left to right
    double bottom = 0;
};

// The page's words with text and a finite box, in lines; they point into words.
std::vector<PageLine> GatherLines(const std::vector<PageWord>& words);

// Words from..to-1 of a line with the blanks between them as printed: the
// extractor drops blanks, so their number is told from the gap. A blank of
// the report's sans-serif face is about 0.3 of a word box's height.
QString JoinPrinted(const PageLine& line, std::size_t from, std::size_t to);
// The line's words with one blank between each two.
QString JoinSingle(const PageLine& line);
// The line's i-th word, empty past its end.
const QString& WordAt(const PageLine& line, std::size_t i);

}  // namespace kvizomat::reader
