// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry of the class overview: with --csv, --help or --version it
// runs without a window (and without a display); otherwise it opens the
// window, reading the folders named on the command line at once.
#include "CommandLine.h"
#include "OverviewDialogs.h"
#include "OverviewWindow.h"
#include "SlovenianTranslations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace kvizomat::pregled;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Invocation invocation = ParseArguments(args);

    if (RunsWithoutWindow(invocation)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int code = RunWithoutWindow(invocation, out, err);
        out.flush();
        err.flush();
        return code;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvizomat-pregled"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kvizomat – pregled razreda"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.kvizomat.Kvizomat.Pregled"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.kvizomat.Kvizomat")));
    kvizomat::InstallSlovenianTranslations(app);

    QtOverviewDialogs dialogs;
    OverviewWindow window(dialogs);
    window.show();
    if (!invocation.folders.isEmpty())
        window.ReadFolders(invocation.folders);
    return app.exec();
}
