// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderLimits.h"

#include <QtGlobal>

namespace kvizomat::reader {

ReaderLimits ReaderLimitsFromEnvironment()
{
    ReaderLimits limits;
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("KVIZOMAT_READER_SECONDS", &ok);
    if (ok && seconds > 0 && seconds <= 3600) {
        limits.cpuSeconds = seconds;
        limits.wallTime = std::chrono::seconds(seconds);
    }
    return limits;
}

QString TimeLimitReason()
{
    return QStringLiteral("branje je preseglo omejitev časa");
}
QString MemoryLimitReason()
{
    return QStringLiteral("branje je preseglo omejitev pomnilnika");
}

}  // namespace kvizomat::reader
