// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's regular-expression JIT on Linux: threads that used it end cleanly.
#include "RegexpJit.h"

namespace kvizomat::teacher {

void KeepRegexpJitFromHangingExit() {}

}  // namespace kvizomat::teacher
