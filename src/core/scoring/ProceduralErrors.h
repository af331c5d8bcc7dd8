// SPDX-License-Identifier: GPL-3.0-or-later
// The known wrong rules of written arithmetic, each worked out as a pupil
// who follows it with care would: operands in, the wrong answer out. The
// class overview names the rule whose answer is exactly the pupil's; it never
// guesses beyond that.
#pragma once

#include "sheet/ExerciseSheet.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvizomat {

enum class ProceduralError {
    // addition
    CarryForgotten,
    LastCarryDropped,
    // subtraction, minuend over subtrahend
    SmallerFromLarger,
    BorrowNotPaidBack,
    BorrowStopsAtZero,
    BorrowSkipsZero,
    ZeroMinusNIsN,
    // multiplication
    PartialsNotShifted,
    CarryDroppedInPartial,
    // division
    QuotientZeroLeftOut,
    QuotientTooSmall,
};

inline constexpr std::size_t kProceduralErrorCount = 11;

// How a Slovenian teacher names the error ("pozablja prenos pri seštevanju").
QStringView ProceduralErrorName(ProceduralError error);
Operation OperationOfError(ProceduralError error);

// Every function answers for whole numbers of up to 18 digits; an exercise
// the rule has nothing to go wrong in (no carry to forget, no zero to
// borrow across) gets the right answer back, which never matches a wrong one.

// Addition: every column written as (a + b) mod 10, no carry ever taken on.
std::int64_t AddWithoutCarry(std::int64_t a, std::int64_t b);
// Addition with every carry but the one out of the leftmost column.
std::int64_t AddDroppingLastCarry(std::int64_t a, std::int64_t b);

// Subtraction, a the minuend over b the subtrahend (a >= b >= 0).
// The smaller digit taken from the larger in every column.
std::int64_t SubtractSmallerFromLarger(std::int64_t a, std::int64_t b);
// Ten added to a column that needs it, but the next column not paid back:
// in the way Slovenian schools teach it (the carry added to the next digit of
// the subtrahend) this is the forgotten carry.
std::int64_t SubtractWithoutPayingBack(std::int64_t a, std::int64_t b);
// A borrow that reaches a 0 of the minuend turns it into 9 and goes no further.
std::int64_t SubtractBorrowStoppingAtZero(std::int64_t a, std::int64_t b);
// A borrow that passes a 0 of the minuend, left as 0, and is taken from the
// next digit that is not.
std::int64_t SubtractBorrowSkippingZero(std::int64_t a, std::int64_t b);
// A column of 0 over N written as N, with no borrow; the other columns right.
std::int64_t SubtractZeroMinusNAsN(std::int64_t a, std::int64_t b);

// Multiplication a · b, one partial product per digit of b from the left,
// each written one place further right.
// The partial products added as they stand, without shifting them: the
// pupil's own (as numbers) where given, else the right ones. Empty where b
// has a single digit, since then there is nothing to shift.
std::optional<std::int64_t> MultiplyWithoutShifting(std::int64_t a, std::int64_t b,
                                                    const std::vector<std::int64_t>& partials = {});
// Inside each partial product only the units of every digit's product is
// written and its tens are never carried on; the leftmost digit's product is
// written whole. The partial products are then shifted and added right.
std::int64_t MultiplyDroppingCarries(std::int64_t a, std::int64_t b);

// Division a : b with b > 0.
// The long division done right, but every 0 of the quotient left out.
std::int64_t DivideLeavingOutZeros(std::int64_t a, std::int64_t b);
// A quotient too small, with its remainder not smaller than the divisor: the
// pupil's quotient q is below the right one and the remainder written is
// what that q leaves, r = a − q·b, so q·b + r = a with r >= b. Given the
// pupil's q, the remainder that goes with it; empty when q is not too small
// (or is negative).
std::optional<std::int64_t> RemainderOfTooSmallQuotient(std::int64_t a, std::int64_t b, std::int64_t q);

// What the pupil wrote, as the report repeats it. A field that is not a
// whole number (blank, shortened, anything else) is empty.
struct WrittenAnswer {
    std::optional<std::int64_t> answer;     // a division's quotient
    std::optional<std::int64_t> remainder;  // a division's only
    std::vector<std::int64_t> partials;     // a multiplication's, when all are numbers
};

// A figure as the report echoes it: digits, maybe in groups of three split
// by spaces. Anything else (a blank's "/", a shortened "12…") is empty.
std::optional<std::int64_t> WrittenNumber(QStringView text);

// Every error whose answer is exactly the pupil's, for a wrong answer to one
// exercise of the operation. Several rules can give the same answer; all are
// named, in the order of the enum.
std::vector<ProceduralError> MatchingErrors(Operation op, std::int64_t a, std::int64_t b, const WrittenAnswer& written);

}  // namespace kvizomat
