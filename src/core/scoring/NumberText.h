// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts shared by the checks and the report. The decimal separator is
// the one of the regional settings in force (QLocale()); it is read anew on
// every call and never set by the program.
#pragma once

#include <QString>

#include <cstdint>

namespace kvizomat {

// "." or "," as the regional settings write 0.5.
QChar CurrentDecimalSeparator();

// The shortest text of x: at most 15 significant digits, trailing zeros
// dropped, exponent form with "E" for very large and very small values.
QString FormatGeneral(double x);

// x in positional notation, never in exponent form.
QString FormatPlainNumber(double x);

// x with exactly `decimals` digits after the separator; further digits are
// cut off, never rounded.
QString FormatFixedDecimals(double x, std::int32_t decimals);

// Characters of the general format of a whole number: its digits, plus one
// for a minus sign.
std::int32_t DigitCount(double x);

}  // namespace kvizomat
