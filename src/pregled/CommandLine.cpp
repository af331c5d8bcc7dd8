// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-pregled --csv FILE FOLDER...: every folder is checked before
// anything is read, the CSV is written whole or not at all and never over an
// existing file, and each skipped report is one line on standard error.
#include "CommandLine.h"

#include "ClassSummary.h"
#include "ReportReader.h"
#include "report/ReportFile.h"

#include <QDir>
#include <QFileInfo>

#ifndef KVIZOMAT_VERSION
// Stands in when the build defines no version; VersionText then prints "kvizomat-pregled 0".
#define KVIZOMAT_VERSION "0"
#endif

namespace kvizomat::pregled {

namespace {

const QString kProgram = QStringLiteral("kvizomat-pregled");

// Wraps a message in a fresh Invocation, so the folders and file name gathered up to the fault are
// dropped. RunWithoutWindow prints the message on err and returns kExitUsage.
Invocation Usage(const QString& error)
{
    Invocation i;
    i.mode = Invocation::Mode::Error;
    i.error = error;
    return i;
}

}  // namespace

// One pass from left to right, ended by the first help, version or fault: "--help --bad" gives the
// help, "--bad --help" the error. Folders may stand on either side of the option, so "A --csv
// x.csv B" yields the folders A and B and the mode Csv.
Invocation ParseArguments(const QStringList& args)
{
    Invocation inv;
    bool optionsEnded = false;
    bool csv = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A lone "-" counts as a folder. After "--" so does everything else, which is how a folder
        // called "-2026" can be named.
        if (optionsEnded || !a.startsWith(u'-') || a == u"-") {
            inv.folders << a;
        } else if (a == u"--") {
            optionsEnded = true;
        } else if (a == u"-h" || a == u"--help") {
            inv.mode = Invocation::Mode::Help;
            return inv;
        } else if (a == u"-v" || a == u"--version") {
            inv.mode = Invocation::Mode::Version;
            return inv;
        } else if (a == u"--csv" || a.startsWith(QStringLiteral("--csv="))) {
            if (csv)
                return Usage(QStringLiteral("možnost --csv je navedena dvakrat"));
            csv = true;
            if (a == u"--csv") {
                if (i + 1 == args.size())
                    return Usage(QStringLiteral("za --csv manjka ime datoteke"));
                // The increment consumes the next argument whatever it looks like: "--csv --help"
                // takes "--help" as the file name and shows no help.
                inv.csvFile = args[++i];
            } else {
                // Six is the length of "--csv=", so "--csv=a.csv" leaves "a.csv". A bare "--csv="
                // leaves nothing and is caught by the test below.
                inv.csvFile = a.mid(6);
            }
            if (inv.csvFile.isEmpty())
                return Usage(QStringLiteral("za --csv manjka ime datoteke"));
        } else {
            return Usage(QStringLiteral("neznana možnost »%1«").arg(a));
        }
    }
    // The folders can be checked only after the loop, since they may follow the option. Without
    // --csv the mode stays Window, with or without folders.
    if (csv) {
        if (inv.folders.isEmpty())
            return Usage(QStringLiteral("za --csv manjka vsaj ena mapa s poročili"));
        inv.mode = Invocation::Mode::Csv;
    }
    return inv;
}

bool RunsWithoutWindow(const Invocation& invocation)
{
    return invocation.mode != Invocation::Mode::Window;
}

QString HelpText()
{
    return QStringLiteral(
        "Uporaba: kvizomat-pregled [MAPA...]\n"
        "         kvizomat-pregled --csv DATOTEKA MAPA...\n"
        "\n"
        "Pregled razreda iz poročil, ki jih je shranil Kvizomat. Prebere vse datoteke\n"
        "*.pdf v navedenih mapah in njihovih podmapah; datoteke, ki niso poročila,\n"
        "izpusti in pove, zakaj. Poročil ne spreminja.\n"
        "\n"
        "Brez --csv odpre okno s preglednico učencev, povprečjem razreda in grafom ocen.\n"
        "\n"
        "  --csv DATOTEKA  brez okna zapiše preglednico CSV (UTF-8, ločilo »;«)\n"
        "                  v novo datoteko; obstoječe datoteke ne prepiše.\n"
        "                  Vsako izpuščeno datoteko izpiše na standardni izhod\n"
        "                  za napake kot »datoteka: razlog«.\n"
        "  -h, --help      izpiše to pomoč\n"
        "  -v, --version   izpiše različico\n"
        "\n"
        "Izhodna koda: 0, ko je CSV zapisan (tudi če je bila kakšna datoteka\n"
        "izpuščena); 1, ko mape ni mogoče prebrati ali CSV ni zapisan; 2 ob napačni\n"
        "uporabi.\n");
}

QString VersionText()
{
    return kProgram + u' ' + QStringLiteral(KVIZOMAT_VERSION) + u'\n';
}

int RunWithoutWindow(const Invocation& inv, QTextStream& out, QTextStream& err)
{
    using Mode = Invocation::Mode;
    switch (inv.mode) {
    case Mode::Help:
        out << HelpText();
        return kExitOk;
    case Mode::Version:
        out << VersionText();
        return kExitOk;
    case Mode::Error:
        err << kProgram << ": " << inv.error << '\n'
            << QStringLiteral("Več pove »kvizomat-pregled --help«.\n");
        return kExitUsage;
    case Mode::Window:
        // RunsWithoutWindow is false for this mode, so a caller that asks it first does not get
        // here; one that does gets the usage code and no message.
        return kExitUsage;
    case Mode::Csv:
        break;
    }

    const overview::FolderSearch search = overview::FindReports(inv.folders);
    // One unreadable folder stops the export, but the loop names them all first, so the teacher
    // sees the full list in one run.
    if (!search.unreadableFolders.isEmpty()) {
        for (const QString& folder : search.unreadableFolders)
            err << kProgram << ": " << QStringLiteral("mape »%1« ni mogoče prebrati").arg(folder) << '\n';
        err << kProgram << ": " << QStringLiteral("CSV ni bil zapisan") << '\n';
        return kExitFailed;
    }
    // Refused before the reading, so a taken name or a missing folder costs
    // the teacher no wait; the writer checks again when it writes.
    const QFileInfo target(inv.csvFile);
    // exists() follows a symbolic link and is false when its target is gone; isSymLink() catches
    // such a link, whose name is taken all the same.
    if (target.exists() || target.isSymLink()) {
        err << kProgram << ": "
            << QStringLiteral("datoteka »%1« že obstaja; CSV ni bil zapisan").arg(inv.csvFile) << '\n';
        return kExitFailed;
    }
    if (!target.absoluteDir().exists()) {
        err << kProgram << ": "
            << QStringLiteral("mapa za »%1« ne obstaja; CSV ni bil zapisan").arg(inv.csvFile) << '\n';
        return kExitFailed;
    }

    overview::ClassReading reading = overview::ReadReports(search.files);
    // Skipped files leave the exit code alone. They are listed before the write, so the reasons
    // appear even when the write then fails.
    for (const overview::SkippedFile& skipped : reading.skipped)
        err << skipped.file << ": " << skipped.reason << '\n';
    // Sorts in place, and has to come before CsvBytes takes the records.
    overview::SortByName(reading.records);
    const WriteResult written = WriteReportFile(inv.csvFile, overview::CsvBytes(reading.records));
    if (!written.ok) {
        err << kProgram << ": " << written.errorText << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace kvizomat::pregled
