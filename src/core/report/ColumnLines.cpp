// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking report lines that are too long for their column.
#include "report/ColumnLines.h"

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

}  // namespace kvizomat
