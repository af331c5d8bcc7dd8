// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the answer boxes as grading reads them: the first line of a box as
// a number, every line of a partial-product box, trimming.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace kvizomat {

// Spaces and control characters (every character up to U+0020) go at both ends.
inline QStringView TrimSpacesAndControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// The text up to the first line break (LF, CR, or a Unicode line or paragraph
// separator, as a paste may bring).
QString FirstLine(const QString& text);

// Every line of the text; a CR LF pair is one break, and a break at the very
// end starts no further line.
QStringList Lines(const QString& text);

// A whole number as typed: optional blanks and sign, then plain decimal
// digits; 0 when it is blank, anything else, or beyond the 32-bit range.
// Grading reads the first line of an answer box with it.
std::int32_t ParseAnswer(const QString& text);

}  // namespace kvizomat
