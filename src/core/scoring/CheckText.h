// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces of text shared by the four exercise checks: alignment, comparing
// places and the verdict wording.
#pragma once

#include <QString>

#include <cstdint>

namespace kvizomat::check {

// Exercises are aligned with spaces in a monospaced font; a count below one
// (possible only for operands the sheet never draws) writes none.
QString Spaces(std::int64_t count);

// How many places of the exact result the answer holds too. The answer is
// right-aligned under the result, so units meet units; an answer with more
// characters is compared from its left end and its surplus is never looked at.
qsizetype AgreeingPlaces(const QString& exact, std::int32_t answer);

// The verdict's words, one apart, as the report prints them and the class
// overview reads them back: "je pravilen: 2 t od 2,5 t".
namespace verdict {
inline constexpr char16_t kIs[] = u"je";
inline constexpr char16_t kRight[] = u"pravilen:";
inline constexpr char16_t kWrong[] = u"napacen:";
inline constexpr char16_t kPoints[] = u"t";
inline constexpr char16_t kOf[] = u"od";
}  // namespace verdict

// " je pravilen: 2 t od 2 t" and its wrong counterpart.
QString VerdictTail(bool right, double earned, double possible);

}  // namespace kvizomat::check
