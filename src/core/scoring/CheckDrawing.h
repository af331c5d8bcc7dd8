// Pieces shared by the four exercise checks: aligned lines, the rules under
// them and the verdict wording.
#pragma once

#include "scoring/Checks.h"

#include <QString>

#include <cstdint>

namespace kvizomat::check {

// Exercises are aligned with spaces in a monospaced font; a count below one
// (possible only for operands the sheet never draws) writes none.
QString Spaces(std::int64_t count);

// Moves the cursor one line down and writes the line there.
void WriteLine(CheckTarget target, const QString& line);

// A rule under a line of `characters` monospaced characters, starting at the
// cursor's X and lying 1 mm below the baseline `linesUp` lines above the
// current one.
void DrawRule(CheckTarget target, std::int32_t linesUp, std::int64_t characters);

// How many places of the exact result the answer holds too. The answer is
// right-aligned under the result, so units meet units; an answer with more
// characters is compared from its left end and its surplus is never looked at.
qsizetype AgreeingPlaces(const QString& exact, std::int32_t answer);

// " je pravilen: 2 t od 2 t" and its wrong counterpart.
QString VerdictTail(bool right, double earned, double possible);

}  // namespace kvizomat::check
