// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-nastavitve: what the Windows installers run to write the school's
// settings (each key's option, --lestvica=, --mapa=, --samo-tam=) into the
// machine-wide settings file, and to remove it when Kvizomat is uninstalled
// (--odstrani).
// Not meant to be run by hand; exit status 0 when done, 1 when the file
// could not be written or removed or holds a value the program would refuse,
// 2 for arguments it does not know.
#include "CommandLine.h"
#include "SchoolSettings.h"
#include "SchoolSettingsFile.h"

#include <QCoreApplication>
#include <QTextStream>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

int main(int argc, char** argv)
{
    using namespace kvizomat::installer;
    QCoreApplication app(argc, argv);
    kvizomat::UseTheParentConsole();
    QTextStream err(stderr);
#if defined(Q_OS_WIN)
    // The raw command line: see SplitInstallerArguments.
    const QString commandLine = QString::fromWCharArray(GetCommandLineW());
    const QStringList arguments = SplitInstallerArguments(WithoutProgram(commandLine));
#else
    const QStringList arguments = QCoreApplication::arguments().mid(1);
#endif
    const ParsedRequest parsed = ParseRequest(arguments);
    if (!parsed.request) {
        err << "kvizomat-nastavitve: " << parsed.error << '\n';
        return 2;
    }
    const QString file = kvizomat::SchoolSettingsFile();
    const Outcome outcome = parsed.request->action == Request::Action::Remove
                                ? RemoveSchoolSettings(file)
                                : WriteSchoolSettings(file, parsed.request->values);
    if (!outcome.ok) {
        err << "kvizomat-nastavitve: " << outcome.error << '\n';
        return 1;
    }
    return 0;
}
