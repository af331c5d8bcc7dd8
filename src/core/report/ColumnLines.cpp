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
    return QString::fromStdU32String(text.substr(static_cast<std::size_t>(begin),
                                                static_cast<std::size_t>(end - begin)));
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

    QStringList pieces;
    qsizetype begin = 0;
    const auto size = static_cast<qsizetype>(text.size());
    while (true) {
        const qsizetype end = WithoutTrailingSpaces(text, begin, size);
        if (end - begin <= limit) {
            pieces.append(Piece(text, begin, size));
            break;
        }
        if (pieces.size() + 1 >= maxPieces) {
            const qsizetype cut = WithoutTrailingSpaces(text, begin, begin + limit - 3);
            pieces.append(Piece(text, begin, cut) + QStringLiteral("..."));
            break;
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
        pieces.append(Piece(text, begin, pieceEnd));
        while (next < size && text[next] == U' ')
            ++next;
        begin = next;
    }
    return pieces;
}

qsizetype PieceCount(const QString& line, qsizetype limit, qsizetype maxPieces)
{
    return FitsAsItIs(line, limit) ? 1 : BreakIntoColumn(line, limit, maxPieces).size();
}

QStringList FitVerdict(const QString& line, const std::vector<EchoedSpan>& echoed, qsizetype limit,
                       qsizetype maxPieces)
{
    if (FitsAsItIs(line, limit))
        return {line};
    // One piece more than allowed is enough to tell that a line needs more:
    // a pasted page is not broken into thousands of pieces to find out.
    QStringList pieces = BreakIntoColumn(line, limit, maxPieces + 1);
    if (pieces.size() <= maxPieces)
        return pieces;

    // The line as fixed texts with the echoes between them, each counted as
    // the page shows it.
    std::vector<Characters> fixed;
    std::vector<Characters> echoes;
    qsizetype at = 0;
    for (const EchoedSpan& span : echoed) {
        fixed.push_back(line.mid(at, span.from - at).toStdU32String());
        echoes.push_back(line.mid(span.from, span.to - span.from).toStdU32String());
        at = span.to;
    }
    fixed.push_back(line.mid(at).toStdU32String());
    if (echoes.empty())
        return BreakIntoColumn(line, limit, maxPieces);

    // How many characters of each echo are shown, "…" included. No echo can
    // show more than the pieces hold, so a pasted page starts there.
    const qsizetype room = limit * std::max<qsizetype>(maxPieces, 1);
    std::vector<qsizetype> shown;
    for (const Characters& echo : echoes)
        shown.push_back(std::min(static_cast<qsizetype>(echo.size()), room));

    while (true) {
        Characters text = fixed.front();
        for (std::size_t i = 0; i < echoes.size(); ++i) {
            const Characters& echo = echoes[i];
            if (shown[i] >= static_cast<qsizetype>(echo.size())) {
                text += echo;
            } else {
                // The beginning of the echo; a blank before "…" would stand alone.
                const qsizetype kept = WithoutTrailingSpaces(echo, 0, shown[i] - 1);
                text += echo.substr(0, static_cast<std::size_t>(kept));
                text += U'\u2026';
            }
            text += fixed[i + 1];
        }
        const QString candidate = QString::fromStdU32String(text);
        pieces = BreakIntoColumn(candidate, limit, maxPieces + 1);
        if (pieces.size() <= maxPieces)
            return pieces;
        // The longest echo gives up a character; of two alike, the later.
        std::size_t longest = shown.size();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] > 1 && (longest == shown.size() || shown[i] >= shown[longest]))
                longest = i;
        if (longest == shown.size())
            return BreakIntoColumn(candidate, limit, std::numeric_limits<qsizetype>::max());
        --shown[longest];
    }
}

}  // namespace kvizomat
