// SPDX-License-Identifier: GPL-3.0-or-later
// Figures as the overview writes them wherever it shows or exports them:
// two decimals and a decimal comma, whatever the regional settings.
#pragma once

#include <QString>

namespace kvizomat::reader {

// A figure with two decimals and a decimal comma ("75,55").
QString CommaFixed2(double value);
// The same, cut after the second decimal as the reports cut their percentage.
QString CommaCut2(double value);

}  // namespace kvizomat::reader
