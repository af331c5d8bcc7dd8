// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommaNumbers.h"

#include <cmath>

namespace kvizomat::reader {

QString CommaFixed2(double value)
{
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

QString CommaCut2(double value)
{
    // The small allowance keeps 57,99999... of a division from losing a hundredth.
    return CommaFixed2(std::floor(value * 100 + 1e-7) / 100);
}

}  // namespace kvizomat::reader
