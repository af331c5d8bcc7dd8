// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder the pupil's program starts in, where its save dialog
// first opens.
#pragma once

namespace kvizomat {

// On Windows, the pupil's Documents in place of the folder the program is
// installed in or Windows' own (StartingFolderWindows.cpp); elsewhere the
// folder the program was started from stays (StartingFolderPosix.cpp).
void LeaveTheProgramsFolder();

}  // namespace kvizomat
