// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on POSIX: a program started from a terminal writes to it
// already, and the locale variables alone give the language.
#include "CommandLine.h"

namespace kvizomat {

void UseTheParentConsole() {}

HelpLanguage HelpLanguageFromEnvironment()
{
    return HelpLanguageFromEnvironment([](const char* name) { return qgetenv(name); });
}

}  // namespace kvizomat
