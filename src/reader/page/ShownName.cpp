// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownName.h"

namespace kvizomat::reader {

namespace {

// The length of the valid UTF-8 sequence at i, or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF.
int SequenceAt(const QByteArray& bytes, qsizetype i, char32_t& code)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool Invisible(char32_t code)
{
    return QChar::category(code) == QChar::Other_Format;
}

}  // namespace

QString ShownName(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = SequenceAt(bytes, i, code);
        if (length == 0) {
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0'));
            ++i;
            continue;
        }
        if (code < 0x20 || (code >= 0x7F && code < 0xA0))
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned>(code), 2, 16, QLatin1Char('0'));
        else if (Invisible(code) || code == 0x2028 || code == 0x2029)
            out += QStringLiteral("\\u{%1}").arg(static_cast<unsigned>(code), 4, 16, QLatin1Char('0'));
        else if (code == u'\\')
            out += QStringLiteral("\\\\");
        else
            out += QString::fromUcs4(&code, 1);
        i += length;
    }
    return out;
}

QString WithoutFormatCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            if (!Invisible(code))
                out += text.mid(i, 2);
            ++i;
            continue;
        }
        if (!Invisible(code))
            out += text[i];
    }
    return out;
}

}  // namespace kvizomat::reader
