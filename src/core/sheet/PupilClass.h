// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's class as the name box ends with it: one rule for the pupil's
// program, which files a report under its class, and the class overview,
// which groups reports by it.
#pragma once

#include <QString>

namespace kvizomat {

// "Ana Novak 5.a", "Ana Novak 5a", "Ana Novak 5. A" and "Ana Novak 5 a" all
// give "5.a": a number, a point and a letter at the end of the name, with or
// without the point or a blank. Anything else gives an empty text.
QString ClassFromName(const QString& name);

}  // namespace kvizomat
