// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on Windows: a window program that was started from a
// console writes to that console, and without locale variables the language
// Windows shows its user gives the language.
#include "CommandLine.h"

#include <QLocale>

#include <cstdio>

#include <windows.h>

namespace kvizomat {

void UseTheParentConsole()
{
    const auto unconnected = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool out = unconnected(STD_OUTPUT_HANDLE);
    const bool err = unconnected(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    SetConsoleOutputCP(CP_UTF8);
    FILE* stream = nullptr;
    if (out)
        freopen_s(&stream, "CONOUT$", "w", stdout);
    if (err)
        freopen_s(&stream, "CONOUT$", "w", stderr);
}

HelpLanguage HelpLanguageFromEnvironment()
{
    // Windows sets no locale variables; where a POSIX shell set none either,
    // the language Windows shows its user decides.
    if (qEnvironmentVariableIsEmpty("LC_ALL") && qEnvironmentVariableIsEmpty("LC_MESSAGES")
        && qEnvironmentVariableIsEmpty("LANG"))
        return QLocale::system().uiLanguages().value(0).startsWith(QStringLiteral("sl")) ? HelpLanguage::Slovenian
                                                                                         : HelpLanguage::English;
    return HelpLanguageFromEnvironment([](const char* name) { return qgetenv(name); });
}

}  // namespace kvizomat
