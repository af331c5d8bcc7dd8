// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the command line, the application, its Slovenian platform
// texts, and the one main window.
#include "CommandLine.h"
#include "KvizomatVersion.h"
#include "SchoolSettings.h"
#include "SlovenianTranslations.h"
#include "StartingFolder.h"
#include "StoredLook.h"
#include "UserDialogs.h"
#include "uformaPDF.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTextStream>

#include <optional>

namespace {

const QString kCheckSettings = QStringLiteral("check-settings");

kvizomat::ProgramCommandLine CommandLine()
{
    return kvizomat::ProgramCommandLine(
        QStringLiteral("kvizomat"),
        {QStringLiteral("Vaje iz pisnega računanja z naravnimi števili: osem nalog, ocena in poročilo PDF."),
         QStringLiteral(
             "Written arithmetic practice with natural numbers: eight exercises, a grade and a PDF report.")},
        {QStringLiteral("Program odpre okno z nalogami; drugih argumentov ne sprejme. Poročilo se shrani v\n"
                        "mapo, izbrano v oknu za shranjevanje (sprva mapa šole, če jo šola nastavi, sicer\n"
                        "mapa, iz katere je bil program zagnan). Obstoječe datoteke program nikoli ne prepiše.\n"
                        "Nastavitve šole (lestvica ocen, mapa za poročila) so v %1.")
             .arg(QDir::toNativeSeparators(kvizomat::SchoolSettingsFile())),
         QStringLiteral("The program opens the exercise window; it takes no other arguments. The report is\n"
                        "saved into the folder chosen in the save dialog (at first the school's folder, if the\n"
                        "school sets one, else the folder the program was started from). An existing file is\n"
                        "never overwritten. The school's settings (grading scale, report folder) are in %1.")
             .arg(QDir::toNativeSeparators(kvizomat::SchoolSettingsFile()))});
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the application: --help, --version and the settings check need
    // no display.
    const kvizomat::HelpLanguage language = kvizomat::HelpLanguageFromEnvironment();
    kvizomat::SchoolSettingsReading school = kvizomat::ReadSchoolSettings();
    {
        kvizomat::ProgramCommandLine commandLine = CommandLine();
        commandLine.addOption(
            QCommandLineOption(QStringList{QStringLiteral("preveri-nastavitve"), kCheckSettings}),
            {QStringLiteral("izpiše veljavne nastavitve šole z vsemi napakami; konča z 1, če je kakšna napaka"),
             QStringLiteral("print the school's settings in force with every fault; exit 1 if there is one")});
        if (const std::optional<int> exitCode = commandLine.process(argc, argv))
            return *exitCode;
        if (commandLine.parser().isSet(kCheckSettings)) {
            // The drop folder is looked at as saving looks at it.
            kvizomat::CheckSchoolFolder(school, std::chrono::seconds(5));
            QTextStream out(stdout);
            return kvizomat::PrintSchoolSettings(school, language, out);
        }
    }
    // A bad setting never stops a pupil: its default applies, and it is named.
    {
        QTextStream err(stderr);
        kvizomat::WriteSettingsFaults(school, QStringLiteral("kvizomat"), language, err);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(kvizomat::kProgramVersion));
    kvizomat::LeaveTheProgramsFolder();

    // The platform's own buttons and dialogs speak Slovenian.
    kvizomat::InstallSlovenianTranslations(app);

    // Text whose font names only one of the form's Windows fonts finds it
    // or its stand-ins.
    kvizomat::InstallStoredFontSubstitutions();

    kvizomat::SystemClock clock;
    kvizomat::QtUserDialogs dialogs;
    kvizomat::TForm1::Services services;
    services.dialogs = &dialogs;
    services.clock = &clock;
    services.school = school.settings;
    services.schoolSettingsUnreadable = school.unreadable;
    kvizomat::TForm1 Form1(std::move(services));
    dialogs.setParent(&Form1);

    // Centred on the screen.
    if (const QScreen* screen = Form1.screen())
        Form1.move(screen->availableGeometry().center() - Form1.rect().center());
    Form1.show();
    return app.exec();
}
