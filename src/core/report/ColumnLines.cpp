// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking report lines that are too long for their column.
#include "report/ColumnLines.h"

#include <algorithm>
#include <limits>
#include <string>

namespace kvizomat {

namespace {

using Characters = std::u32string;

qsizetype WithoutTrailingSpaces(const Characters& text, qsizetype begin, qsizetype end)
{
    while (end > begin && text[end - 1] == U' ')
        --end;
    return end;
}

QString Piece(const Characters& text, qsizetype begin, qsizetype end)
{
    return QString::fromStdU32String(
        text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

// Breaks the characters of a line that does not fit into pieces, calling
// take(begin, end, cut) for each: the piece is text[begin, end), and cut
// says it ends in "..." because no more pieces may follow. Returns how many.
template <typename Take>
qsizetype Break(const Characters& text, qsizetype limit, qsizetype maxPieces, Take take)
{
    qsizetype pieces = 0;
    qsizetype begin = 0;
    const auto size = static_cast<qsizetype>(text.size());
    while (true) {
        const qsizetype end = WithoutTrailingSpaces(text, begin, size);
        if (end - begin <= limit) {
            take(begin, size, false);
            return pieces + 1;
        }
        if (pieces + 1 >= maxPieces) {
            take(begin, WithoutTrailingSpaces(text, begin, begin + limit - 3), true);
            return pieces + 1;
        }

        // The piece ends at pieceEnd; the next one starts at next.
        qsizetype pieceEnd = -1;
        qsizetype next = -1;
        for (qsizetype i = begin + limit - 1; i >= begin && pieceEnd < 0; --i) {
            if (text[i] == U':') {
                pieceEnd = i + 1;
                next = i + 1;
            }
        }
        for (qsizetype i = begin + limit; i > begin && pieceEnd < 0; --i) {
            if (text[i] == U' ' && WithoutTrailingSpaces(text, begin, i) > begin) {
                pieceEnd = WithoutTrailingSpaces(text, begin, i);
                next = i;
            }
        }
        if (pieceEnd < 0) {
            pieceEnd = begin + limit;
            next = pieceEnd;
        }
        take(begin, pieceEnd, false);
        ++pieces;
        while (next < size && text[next] == U' ')
            ++next;
        begin = next;
    }
}

QStringList Pieces(const Characters& text, qsizetype limit, qsizetype maxPieces)
{
    QStringList pieces;
    Break(text, limit, maxPieces, [&](qsizetype begin, qsizetype end, bool cut) {
        pieces.append(cut ? Piece(text, begin, end) + QStringLiteral("...") : Piece(text, begin, end));
    });
    return pieces;
}

qsizetype CountPieces(const Characters& text, qsizetype limit, qsizetype maxPieces)
{
    if (WithoutTrailingSpaces(text, 0, static_cast<qsizetype>(text.size())) <= limit)
        return 1;
    return Break(text, limit, maxPieces, [](qsizetype, qsizetype, bool) {});
}

}  // namespace

QStringList BreakIntoColumn(const QString& line, qsizetype limit, qsizetype maxPieces)
{
    if (FitsAsItIs(line, limit))
        return {line};
    // Counted as the page shows them: a surrogate pair is one character.
    const Characters text = line.toStdU32String();
    if (WithoutTrailingSpaces(text, 0, static_cast<qsizetype>(text.size())) <= limit)
        return {line};
    return Pieces(text, limit, maxPieces);
}

qsizetype PieceCount(const QString& line, qsizetype limit, qsizetype maxPieces)
{
    return FitsAsItIs(line, limit) ? 1 : CountPieces(line.toStdU32String(), limit, maxPieces);
}

namespace {

// A verdict as it will be shown: its characters, shortened or not, and in
// how many pieces.
struct FittedVerdict {
    Characters text;
    qsizetype pieces = 1;
    qsizetype maxPieces = 1;  // for breaking text into those pieces
};

FittedVerdict Fit(const QString& line, const std::vector<EchoedSpan>& echoed, qsizetype limit, qsizetype maxPieces)
{
    // One piece more than allowed is enough to tell that a line needs more:
    // a pasted page is not broken into thousands of pieces to find out.
    FittedVerdict fitted{line.toStdU32String(), 1, maxPieces};
    fitted.pieces = CountPieces(fitted.text, limit, maxPieces + 1);
    if (fitted.pieces <= maxPieces || echoed.empty()) {
        fitted.pieces = std::min(fitted.pieces, maxPieces);
        return fitted;
    }

    // The line as fixed texts with the echoes between them, each counted as
    // the page shows it.
    std::vector<Characters> fixed;
    std::vector<Characters> echoes;
    qsizetype at = 0;
    for (const EchoedSpan& span : echoed) {
        fixed.push_back(QStringView(line).mid(at, span.from - at).toString().toStdU32String());
        echoes.push_back(QStringView(line).mid(span.from, span.to - span.from).toString().toStdU32String());
        at = span.to;
    }
    fixed.push_back(QStringView(line).mid(at).toString().toStdU32String());

    // How many characters of each echo are shown, "…" included. No echo can
    // show more than the pieces hold, so a pasted page starts there.
    const qsizetype room = limit * std::max<qsizetype>(maxPieces, 1);
    std::vector<qsizetype> shown;
    for (const Characters& echo : echoes)
        shown.push_back(std::min(static_cast<qsizetype>(echo.size()), room));

    fitted.maxPieces = std::numeric_limits<qsizetype>::max();
    while (true) {
        Characters& text = fitted.text;
        text = fixed.front();
        for (std::size_t i = 0; i < echoes.size(); ++i) {
            const Characters& echo = echoes[i];
            if (shown[i] >= static_cast<qsizetype>(echo.size())) {
                text += echo;
            } else {
                // The beginning of the echo; a blank before "…" would stand alone.
                const qsizetype kept = WithoutTrailingSpaces(echo, 0, shown[i] - 1);
                text.append(echo, 0, static_cast<std::size_t>(kept));
                text += U'\u2026';
            }
            text += fixed[i + 1];
        }
        fitted.pieces = CountPieces(text, limit, maxPieces + 1);
        if (fitted.pieces <= maxPieces)
            return fitted;
        // The longest echo gives up a character; of two alike, the later.
        std::size_t longest = shown.size();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] > 1 && (longest == shown.size() || shown[i] >= shown[longest]))
                longest = i;
        if (longest == shown.size()) {
            // The fixed words alone need more pieces: they get them.
            fitted.pieces = CountPieces(text, limit, fitted.maxPieces);
            return fitted;
        }
        --shown[longest];
    }
}

}  // namespace

QStringList FitVerdict(const QString& line, const std::vector<EchoedSpan>& echoed, qsizetype limit, qsizetype maxPieces)
{
    if (FitsAsItIs(line, limit))
        return {line};
    const FittedVerdict fitted = Fit(line, echoed, limit, maxPieces);
    if (fitted.pieces == 1
        && WithoutTrailingSpaces(fitted.text, 0, static_cast<qsizetype>(fitted.text.size())) <= limit)
        return {QString::fromStdU32String(fitted.text)};
    return Pieces(fitted.text, limit, fitted.maxPieces);
}

qsizetype VerdictPieceCount(const QString& line, const std::vector<EchoedSpan>& echoed, qsizetype limit,
                            qsizetype maxPieces)
{
    return FitsAsItIs(line, limit) ? 1 : Fit(line, echoed, limit, maxPieces).pieces;
}

}  // namespace kvizomat
