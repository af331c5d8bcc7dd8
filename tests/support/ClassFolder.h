// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of real reports as a class would leave it: the benchmark's 1,000
// and the 25 of the window's picture.
#pragma once

#include <QString>

namespace kvizomat::test {

// Writes count reports into folder (some into a subfolder), under
// Slovenian, German and American regional settings in turn, with Slovenian
// names and a spread of answers. Returns false if a file cannot be written.
bool WriteClassFolder(const QString& folder, int count);

}  // namespace kvizomat::test
