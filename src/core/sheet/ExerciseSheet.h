// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a sheet of eight exercises and tidying the pupil's name.
#pragma once

#include "sheet/RandomSource.h"

#include <QString>

#include <array>
#include <cstddef>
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

// A sheet holds eight exercises, two of each operation. In sheet order the
// additions come first, then the subtractions, the multiplications and the
// divisions; of each two the left one comes first. Everything kept per
// exercise (operand ranges, captions, answers, checks) is in this order.
inline constexpr std::size_t kExerciseCount = 8;

enum class Operation { Addition, Subtraction, Multiplication, Division };

constexpr Operation OperationOf(std::size_t exercise)
{
    return static_cast<Operation>(exercise / 2);
}

// The eight exercises of one sheet. The window keeps the set from Start and
// hands it to grading; the labels only show it (ExerciseCaptions).
struct ExerciseSet {
    Operands add0, add1;  // the left exercise, then the right
    Operands sub0, sub1;
    Operands mul0, mul1;
    Operands div0, div1;

    // An exercise by its place in sheet order.
    Operands& operator[](std::size_t exercise);
    const Operands& operator[](std::size_t exercise) const;
};

inline constexpr std::array<Operands ExerciseSet::*, kExerciseCount> kExercisesInOrder = {
    &ExerciseSet::add0, &ExerciseSet::add1, &ExerciseSet::sub0, &ExerciseSet::sub1,
    &ExerciseSet::mul0, &ExerciseSet::mul1, &ExerciseSet::div0, &ExerciseSet::div1};

inline Operands& ExerciseSet::operator[](std::size_t exercise)
{
    return this->*kExercisesInOrder.at(exercise);
}

inline const Operands& ExerciseSet::operator[](std::size_t exercise) const
{
    return this->*kExercisesInOrder.at(exercise);
}

// Operands are drawn strictly between lo and hi.
struct OperandRange {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};

struct ExerciseRanges {
    OperandRange first, second;
};

// What each exercise of a sheet draws, in sheet order. A subtraction's
// minuend is never below its subtrahend.
inline constexpr std::array<ExerciseRanges, kExerciseCount> kOperandRanges = {{
    {{1000, 10000}, {100, 1000}},          // four digits plus three
    {{100000, 1000000}, {10000, 100000}},  // six plus five
    {{2000, 10000}, {100, 1000}},          // four minus three
    {{200000, 1000000}, {10000, 100000}},  // six minus five
    {{100, 1000}, {100, 1000}},            // three times three
    {{10000, 100000}, {1000, 10000}},      // five times four
    {{100, 1000}, {10, 100}},              // three by two
    {{10000, 100000}, {100, 1000}},        // five by three
}};

// The texts of one exercise's labels: "+ " and "- " before a second operand,
// the factors on one label with " x " between them (second stays empty),
// bare numbers for divisions.
struct ExerciseCaption {
    QString first;
    QString second;
};
using ExerciseCaptions = std::array<ExerciseCaption, kExerciseCount>;

// The signs between the operands: as the labels show them ("+", "-", "x",
// ":"), as a screen reader must say them, and as typesetting writes them (the
// class overview's chart). A voice reads "x" as the letter and ":" as a
// colon, so the spoken signs are Slovenian words.
struct SheetSigns {
    QString plus, minus, times, divided;
};
const SheetSigns& ShownSigns();    // "+", "-", "x", ":"
const SheetSigns& SpokenSigns();   // "plus", "minus", "krat", "deljeno z"
const SheetSigns& TypesetSigns();  // "+", "−", "×", ":"

// The sign of the operation among the given ones.
const QString& SignOf(const SheetSigns& signs, Operation operation);

// The labels' texts with the given signs; with the spoken ones, what each
// label is heard as ("plus 208", "483 krat 502").
ExerciseCaptions CaptionsOf(const ExerciseSet& set, const SheetSigns& signs = ShownSigns());

// The partial products a multiplication has: one per digit of the multiplier.
// The partial-product box offers as many empty lines.
int PartialProductCount(const Operands& multiplication);

// Draws the eight exercises in sheet order, first operand before second.
ExerciseSet DrawExerciseSet(RandomSource& random);

}  // namespace kvizomat
