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

// The captions of the exercise labels of one sheet, in the text forms the
// report reads back: "+ " and "- " before a second operand, " x " between
// factors, bare numbers for divisions.
struct ExerciseSet {
    QString add01, add02, add11, add12;
    QString sub01, sub02, sub11, sub12;
    QString mul01, mul11;
    QString div01, div02, div11, div12;
    // Empty lines offered in each partial-product box: one per digit of the
    // multiplier.
    int mul02Lines = 0;
    int mul12Lines = 0;
};

// Draws the eight exercises in sheet order, first operand before second.
ExerciseSet DrawExerciseSet(RandomSource& random);

}  // namespace kvizomat
