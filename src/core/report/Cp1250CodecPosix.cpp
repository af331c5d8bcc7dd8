// SPDX-License-Identifier: GPL-3.0-or-later
// CP1250 through Qt's ICU-backed codec.
#include "report/Cp1250Codec.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace kvizomat::cp1250 {

std::array<char16_t, 128> HighHalfFromCodec()
{
    std::array<char16_t, 128> t{};
    QByteArray bytes(128, Qt::Uninitialized);
    for (int i = 0; i < 128; ++i)
        bytes[i] = static_cast<char>(0x80 + i);
    QStringDecoder decoder("windows-1250");
    const QString decoded = decoder.decode(bytes);
    if (decoded.size() == 128)
        for (int i = 0; i < 128; ++i)
            t[static_cast<std::size_t>(i)] = decoded[i].unicode();
    return t;
}

std::optional<unsigned char> ByteFromCodec(char16_t c, std::optional<QStringEncoder>& encoder)
{
    if (!encoder)
        encoder.emplace("windows-1250");
    const QByteArray one = encoder->encode(QStringView(&c, 1));
    // Qt's ICU-backed encoder cannot be reset after a failure, so a failed
    // character discards it and the next one starts a fresh encoder.
    if (encoder->hasError()) {
        encoder.reset();
        return std::nullopt;
    }
    if (one.size() != 1)
        return std::nullopt;
    return static_cast<unsigned char>(one[0]);
}

}  // namespace kvizomat::cp1250
