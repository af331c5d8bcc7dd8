// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces every fuzz target shares: turning fuzz bytes into texts the way a
// pupil's keyboard, a paste or a broken clipboard could produce them, a hard
// assertion that libFuzzer reports as a crash, and a structural read-back of
// the PDF bytes.
#pragma once

#include "sheet/ExerciseSheet.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Not assert(): the targets must check their invariants in every build type.
#define FUZZ_REQUIRE(condition, what)                                                         \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

namespace kvizomat::fuzz {

// Two operands within one exercise's ranges, first before second, as the
// sheet draws them.
inline Operands SheetOperands(FuzzedDataProvider& data, const ExerciseRanges& ranges)
{
    Operands o;
    o.first = data.ConsumeIntegralInRange<std::int32_t>(ranges.first.lo + 1, ranges.first.hi - 1);
    o.second = data.ConsumeIntegralInRange<std::int32_t>(ranges.second.lo + 1, ranges.second.hi - 1);
    return o;
}

// Up to maxBytes of input as text. UTF-16 taken raw can hold lone surrogates
// and every control character, which no keyboard types but a paste can bring.
inline QString ConsumeText(FuzzedDataProvider& data, std::size_t maxBytes)
{
    const auto kind = data.ConsumeIntegralInRange<int>(0, 2);
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    switch (kind) {
    case 0:
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    case 1:
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    default: {
        std::vector<char16_t> units(bytes.size() / 2);
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                             | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    }
    }
}

// What a PDF reader needs before it can open the file: the header, the end
// marker, a startxref that points at the cross-reference table, and every
// in-use entry of that table pointing at the object it names. libharu writes
// one uncompressed table, so no stream or object stream has to be decoded.
// Returns an empty text when the bytes pass, otherwise what is wrong.
std::string PdfStructureProblem(const QByteArray& pdf);

// The number of page objects ("/Type /Page", not "/Type /Pages").
int PdfPageCount(const QByteArray& pdf);

}  // namespace kvizomat::fuzz
