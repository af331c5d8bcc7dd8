// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's regular expressions and the JIT they compile with, where a thread
// that used it cannot end cleanly.
#pragma once

namespace kvizomat::teacher {

// Turns the JIT off, before any thread matches, where it keeps the overview
// from exiting (RegexpJitWindows.cpp); elsewhere does nothing
// (RegexpJitPosix.cpp). QT_ENABLE_REGEXP_JIT, when set, still decides.
void KeepRegexpJitFromHangingExit();

}  // namespace kvizomat::teacher
