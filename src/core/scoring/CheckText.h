// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces of text shared by the four exercise checks: alignment, comparing
// places and the verdict wording.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace kvizomat::check {

// Exercises are aligned with spaces in a monospaced font; a count below one
// (possible only for operands the sheet never draws) writes none.
QString Spaces(std::int64_t count);

// How many places of the exact result the answer holds too. The answer is
// right-aligned under the result, so units meet units; an answer with more
// characters is compared from its left end and its surplus is never looked at.
qsizetype AgreeingPlaces(const QString& exact, std::int32_t answer);

// The words of a check's lines, each printed from here and read back from
// here by the class overview: "Odgovor 41 z ostankom 13 je pravilen: 3 t od
// 3 t", "Postopek: 690 0 2415". The report's summary and scale say "od" and
// "t" as the verdicts do.
namespace verdict {
inline constexpr QStringView kAnswer = u"Odgovor ";  // before the pupil's answer
inline constexpr QStringView kWithRemainder = u"z ostankom";
inline constexpr QStringView kIs = u"je";
inline constexpr QStringView kRight = u"pravilen:";
inline constexpr QStringView kWrong = u"napacen:";
inline constexpr QStringView kPoints = u"t";
inline constexpr QStringView kOf = u"od";
inline constexpr QStringView kProcedure = u"Postopek:";
// What a verdict or the procedure line shows for an empty box.
inline constexpr QStringView kBlank = u"/";
}  // namespace verdict

// " je pravilen: 2 t od 2 t" and its wrong counterpart.
QString VerdictTail(bool right, double earned, double possible);

}  // namespace kvizomat::check
