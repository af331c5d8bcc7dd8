// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting a report line into its column: a line too long for the column
// continues on the next lines of the same column.
#pragma once

#include "scoring/Checks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvizomat {

// The pieces in which `line` is shown when a column holds at most `limit`
// characters (trailing spaces not counted; limit at least 4). A line that
// fits comes back whole and unchanged. Otherwise it breaks after the last
// colon that leaves the piece within the limit, else at the last such space,
// else it cuts the word at the limit; the spaces at a break are dropped. At
// most `maxPieces` pieces: the last of them then ends in "..." where more
// would be needed. A character beyond the BMP counts as one, as it is shown.
QStringList BreakIntoColumn(const QString& line, qsizetype limit, qsizetype maxPieces = 3);

// A quick test that nearly every report line passes: a line of no more
// UTF-16 units than the limit has no more characters either, so it comes
// back whole. A line that fails it may still fit; BreakIntoColumn decides.
inline bool FitsAsItIs(const QString& line, qsizetype limit)
{
    return line.size() <= limit;
}

// How many pieces BreakIntoColumn makes of `line`.
qsizetype PieceCount(const QString& line, qsizetype limit, qsizetype maxPieces = 3);

// A verdict line in at most `maxPieces` pieces without losing what it
// decided: as BreakIntoColumn shows it where that takes no cut; otherwise its
// echoed spans (what the pupil typed) are shortened, each to its beginning
// and "…", the longest first, until the rest fits whole. Where the fixed
// words alone need more pieces than `maxPieces` (every echo down to "…"),
// they get the pieces they need.
QStringList FitVerdict(const QString& line, const std::vector<EchoedSpan>& echoed, qsizetype limit,
                       qsizetype maxPieces);
// How many pieces FitVerdict shows the line in.
qsizetype VerdictPieceCount(const QString& line, const std::vector<EchoedSpan>& echoed, qsizetype limit,
                            qsizetype maxPieces);

}  // namespace kvizomat
