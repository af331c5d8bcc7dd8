// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry of the class overview: --help, --version and --csv run
// without a window (and without a display); otherwise the window opens.
// Both read the folders named on the command line at once, or, without one,
// the school's drop folder. The school's grading scale marks reports graded
// under another.
#include "KvizomatVersion.h"
#include "OverviewCommandLine.h"
#include "OverviewDialogs.h"
#include "OverviewWindow.h"
#include "RegexpJit.h"
#include "SchoolSettings.h"
#include "SlovenianTranslations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    using namespace kvizomat::teacher;
    KeepRegexpJitFromHangingExit();
    Invocation invocation;
    if (argc > 1)
        kvizomat::UseTheParentConsole();
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        invocation = ParseArguments(kvizomat::ArgumentsFrom(argc, argv), kvizomat::HelpLanguageFromEnvironment(), out,
                                    err);
    }
    if (invocation.mode == Invocation::Mode::Exit)
        return invocation.exitCode;

    // A bad setting never stops the teacher either: its default applies, and
    // it is named.
    const kvizomat::SchoolSettingsReading school = kvizomat::ReadSchoolSettings();
    {
        QTextStream err(stderr);
        kvizomat::WriteSettingsFaults(school, QStringLiteral("kvizomat-pregled"),
                                      kvizomat::HelpLanguageFromEnvironment(), err);
        TakeSchoolSettings(invocation, school, kvizomat::HelpLanguageFromEnvironment(), err);
    }
    if (invocation.mode == Invocation::Mode::Exit)
        return invocation.exitCode;

    if (invocation.mode == Invocation::Mode::Csv) {
        QCoreApplication app(argc, argv);
        QTextStream err(stderr);
        return WriteClassCsv(invocation, err);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvizomat-pregled"));
    QApplication::setApplicationVersion(QString::fromLatin1(kvizomat::kProgramVersion));
    QApplication::setApplicationDisplayName(QStringLiteral("Kvizomat – pregled razreda"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kvizomat.Kvizomat.Pregled"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.kvizomat.Kvizomat")));
    kvizomat::InstallSlovenianTranslations(app);

    QtOverviewDialogs dialogs;
    OverviewWindow window(dialogs);
    window.SetSchoolScale(invocation.schoolScale);
    window.show();
    if (!invocation.folders.isEmpty())
        window.ReadFolders(invocation.folders);
    // The list given is the teacher's for these folders from now on.
    if (!invocation.classListFile.isEmpty())
        window.OpenClassList(invocation.classListFile);
    return app.exec();
}
