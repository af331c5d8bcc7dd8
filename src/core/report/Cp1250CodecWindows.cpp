// SPDX-License-Identifier: GPL-3.0-or-later
// CP1250 through Windows' own conversion of code page 1250.
#include "report/Cp1250Codec.h"

#include <windows.h>

namespace kvizomat::cp1250 {

namespace {

constexpr UINT kWindowsCp1250 = 1250;

}  // namespace

std::array<char16_t, 128> HighHalfFromCodec()
{
    std::array<char16_t, 128> t{};
    // One byte at a time: the five bytes CP1250 leaves unassigned fail
    // alone and stay 0.
    for (int i = 0; i < 128; ++i) {
        const char byte = static_cast<char>(0x80 + i);
        wchar_t wide = 0;
        if (MultiByteToWideChar(kWindowsCp1250, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
            t[static_cast<std::size_t>(i)] = static_cast<char16_t>(wide);
    }
    return t;
}

// Never a best-fit stand-in: a character without a byte of its own gives none.
std::optional<unsigned char> ByteFromCodec(char16_t c, std::optional<QStringEncoder>&)
{
    const auto wide = static_cast<wchar_t>(c);
    char byte = 0;
    BOOL usedDefault = FALSE;
    if (WideCharToMultiByte(kWindowsCp1250, WC_NO_BEST_FIT_CHARS, &wide, 1, &byte, 1, nullptr, &usedDefault) != 1
        || usedDefault)
        return std::nullopt;
    return static_cast<unsigned char>(byte);
}

}  // namespace kvizomat::cp1250
