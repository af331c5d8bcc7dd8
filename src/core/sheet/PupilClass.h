// SPDX-License-Identifier: GPL-3.0-or-later
// The pupil's class as the name box ends with it, or as the folder holding a
// report is named: one rule for the pupil's program, which files a report
// under its class, and the class overview, which groups reports by it.
#pragma once

#include <QString>

namespace kvizomat {

// "Ana Novak 5.a", "Ana Novak 5a", "Ana Novak 5. A" and "Ana Novak 5 a" all
// give "5.a": a number, a point and a letter at the end of the name, with or
// without the point or a blank. Anything else gives an empty text.
QString ClassFromName(const QString& name);

// The name without the class ClassFromName finds at its end ("Ana Novak 5.a"
// gives "Ana Novak"); the name trimmed when it has none.
QString NameWithoutClass(const QString& name);

// A folder named as a class, and nothing else: "5b", "5.b", "5. b" and "5.B"
// all give "5.b"; "Ana 5b", "arhiv" or "5" give an empty text.
QString ClassFromFolder(const QString& folderName);

}  // namespace kvizomat
