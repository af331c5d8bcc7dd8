// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a sheet of eight exercises and tidying the pupil's name.
#pragma once

#include "sheet/RandomSource.h"

#include <QString>

#include <cstdint>

namespace kvizomat {

// A whole number strictly between lo and hi (0 < lo < hi).
std::int32_t RandomBetween(RandomSource& random, std::int32_t lo, std::int32_t hi);

// Lower-cases A to Z, then upper-cases a to z at the start and after every
// space. Letters outside A to Z are never changed; blanks stay as they are.
QString CapitalizeName(const QString& text);

// The two operands of one exercise, as drawn: addend and addend, minuend and
// subtrahend, the two factors, dividend and divisor.
struct Operands {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// The eight exercises of one sheet. The window keeps the set from Start and
// hands it to grading; the labels only show it (ExerciseCaptions).
struct ExerciseSet {
    Operands add0, add1;  // row 0 is the left exercise, row 1 the right
    Operands sub0, sub1;
    Operands mul0, mul1;
    Operands div0, div1;
};

// The texts of the exercise labels, named after the labels: "+ " and "- "
// before a second operand, the factors on one label with " x " between them,
// bare numbers for divisions.
struct ExerciseCaptions {
    QString add01, add02, add11, add12;
    QString sub01, sub02, sub11, sub12;
    QString mul01, mul11;
    QString div01, div02, div11, div12;
};

// The signs between the operands: as the labels show them ("+", "-", "x",
// ":"), and as a screen reader must say them. A voice reads "x" as the letter
// and ":" as a colon, so the spoken signs are Slovenian words.
struct SheetSigns {
    QString plus, minus, times, divided;
};
const SheetSigns& ShownSigns();   // "+", "-", "x", ":"
const SheetSigns& SpokenSigns();  // "plus", "minus", "krat", "deljeno z"

// The labels' texts with the given signs; with the spoken ones, what each
// label is heard as ("plus 208", "483 krat 502").
ExerciseCaptions CaptionsOf(const ExerciseSet& set, const SheetSigns& signs = ShownSigns());

// The partial products a multiplication has: one per digit of the multiplier.
// The partial-product box offers as many empty lines.
int PartialProductCount(const Operands& multiplication);

// Draws the eight exercises in sheet order, first operand before second.
ExerciseSet DrawExerciseSet(RandomSource& random);

}  // namespace kvizomat
