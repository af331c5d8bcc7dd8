// SPDX-License-Identifier: GPL-3.0-or-later
// The starting folder on Linux: the menu starts a program in the pupil's
// home and a terminal where it was typed, never in the program's own folder,
// so it stays.
#include "StartingFolder.h"

namespace kvizomat {

void LeaveTheProgramsFolder() {}

}  // namespace kvizomat
