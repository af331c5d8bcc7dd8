// SPDX-License-Identifier: GPL-3.0-or-later
// The report's one encoding, CP1250, as the platform converts it: Qt's codec
// on Linux (Cp1250CodecPosix.cpp); on Windows, where Qt is built without ICU
// and its codecs know no windows-1250, Windows' own conversion of code page
// 1250 (Cp1250CodecWindows.cpp). The page checks each byte against the
// table, so neither may slip a best-fit stand-in onto it.
#pragma once

#include <QStringEncoder>

#include <array>
#include <optional>

namespace kvizomat::cp1250 {

// The character each byte from 0x80 up stands for; 0 for the five bytes
// CP1250 leaves unassigned, so that nothing ever encodes to them.
std::array<char16_t, 128> HighHalfFromCodec();

// The codec's byte for one character that is not ASCII, if it gives one.
// encoder is the text's own, made here when first needed; the Windows half
// leaves it alone.
std::optional<unsigned char> ByteFromCodec(char16_t c, std::optional<QStringEncoder>& encoder);

}  // namespace kvizomat::cp1250
