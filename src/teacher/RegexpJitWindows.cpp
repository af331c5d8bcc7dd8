// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's regular-expression JIT on Windows, off where MinGW's runtime cannot
// end a thread that used it.
#include "RegexpJit.h"

#include <QByteArray>
#include <QtGlobal>

namespace kvizomat::teacher {

void KeepRegexpJitFromHangingExit()
{
#if defined(Q_CC_MINGW)
    // MinGW's runtime frees a thread's thread_local storage before it runs
    // that thread's thread_local destructors. Qt's regular expressions keep
    // such an object (the JIT's stack) in every thread that matches with the
    // JIT, so when the reading thread ends its destructor reads freed memory;
    // the loader swallows that crash, winpthreads' key lock stays taken, and
    // the process never gets through its exit. Without the JIT, Qt never
    // touches that object; our patterns are short.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
}

}  // namespace kvizomat::teacher
