// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-pregled --csv FILE FOLDER...: every folder is checked before
// anything is read, the CSV is written whole or not at all and never over an
// existing file, and each skipped report is one line on standard error.
#include "OverviewCommandLine.h"

#include "ClassSummary.h"
#include "ReportReader.h"
#include "ShownName.h"
#include "report/ReportFile.h"

#include <QDir>
#include <QFileInfo>

namespace kvizomat::pregled {

namespace {

const QString kProgram = QStringLiteral("kvizomat-pregled");

// What the help says about the program; the command line itself cannot be
// moved, so the caller constructs it from these.
TwoLanguageText Summary()
{
    return {QStringLiteral("Pregled razreda iz poročil, ki jih je shranil Kvizomat."),
            QStringLiteral("A class overview from the reports Kvizomat saved.")};
}

// The exit codes told here are the ones ParseArguments and WriteClassCsv return; a change there
// has to be made in both languages here.
TwoLanguageText Notes()
{
    return 
{QStringLiteral(
             "Brez okna: kvizomat-pregled --csv DATOTEKA MAPA...\n"
             "\n"
             "Program prebere vse datoteke *.pdf v mapah in njihovih podmapah; datoteke, ki niso\n"
             "poročila, izpusti in pove, zakaj. Poročil ne spreminja. Brez --csv odpre okno s\n"
             "preglednico učencev, povprečjem razreda in grafom ocen.\n"
             "\n"
             "Izhodna koda pri --csv: 0, ko je CSV zapisan (tudi če je bila kakšna datoteka\n"
             "izpuščena ali podmape ni bilo mogoče prebrati); 1, ko navedene mape ni mogoče\n"
             "prebrati ali CSV ni zapisan; 2 ob napačni uporabi."),
         QStringLiteral(
             "Without a window: kvizomat-pregled --csv FILE FOLDER...\n"
             "\n"
             "Every *.pdf file in the folders and their subfolders is read; files that are not\n"
             "reports are skipped with the reason. The reports are never changed. Without --csv\n"
             "the program opens a window with the pupils' table, the class average and a grade chart.\n"
             "\n"
             "Exit status with --csv: 0 when the CSV was written (even if files were skipped or a\n"
             "subfolder could not be read); 1 when a named folder cannot be read or the CSV cannot\n"
             "be written; 2 on wrong usage.")};
}

// Has to run before process(), which can recognise only what has been added. ParseArguments asks
// for the option by the same name, "csv", so the two must change together.
void AddOptions(ProgramCommandLine& commandLine)
{
    commandLine.addOption(
        QCommandLineOption(QStringLiteral("csv"), QString(), QStringLiteral("DATOTEKA")),
        {QStringLiteral("brez okna zapiše CSV v novo datoteko (izpuščene datoteke na stderr)"),
         QStringLiteral("write the CSV into a new file without a window (skipped files to stderr)")},
        {QStringLiteral("DATOTEKA"), QStringLiteral("FILE")});
    commandLine.addArguments({QStringLiteral("[MAPA...]"), QStringLiteral("[FOLDER...]")},
                             {QStringLiteral("mape s poročili (za --csv vsaj ena)"),
                              QStringLiteral("folders of reports (at least one for --csv)")});
}

}  // namespace

QString CsvNotSavedText()
{
    // Both markers are returned unfilled, and WriteClassCsv hands the text on to WriteNewFile in
    // that form.
    return QStringLiteral("CSV ni bil shranjen v »%1«: %2");
}

// Ends in one of three ways: Exit with a code when the command line has been dealt with or is
// wrong, Csv when the option, its file and a folder are all there, and otherwise the mode an
// Invocation starts with. The language chooses the wording of the usage errors and is passed on to
// process().
Invocation ParseArguments(const QStringList& arguments, HelpLanguage language, QTextStream& out,
                          QTextStream& err)
{
    Invocation inv;
    ProgramCommandLine commandLine(kProgram, Summary(), Notes());
    AddOptions(commandLine);
    // A value here means the run is over and is the program's exit code; no value means the
    // parsing goes on. Output has had its chance to go to out and err by then, so nothing is
    // printed here.
    if (const std::optional<int> exitCode = commandLine.process(arguments, language, out, err)) {
        inv.mode = Invocation::Mode::Exit;
        inv.exitCode = *exitCode;
        return inv;
    }
    const QCommandLineParser& parser = commandLine.parser();
    // Taken before the test for --csv, because a run without that option needs the folders as
    // well.
    inv.folders = parser.positionalArguments();
    if (!parser.isSet(QStringLiteral("csv")))
        return inv;
    // For an option given more than once value() returns the last one, so a repeat does not show
    // here; the count of values() below reveals it.
    inv.csvFile = parser.value(QStringLiteral("csv"));
    // The message is chosen in the same order as these tests, and just one is printed: "--csv a
    // --csv b" without a folder complains of the repeat, not of the folder. "--csv=" passes the
    // parser with an empty value and is caught by the second test.
    if (parser.values(QStringLiteral("csv")).size() > 1 || inv.csvFile.isEmpty() || inv.folders.isEmpty()) {
        const bool sl = language == HelpLanguage::Slovenian;
        err << kProgram << ": "
            << (parser.values(QStringLiteral("csv")).size() > 1
                    ? (sl ? QStringLiteral("možnost --csv je navedena dvakrat")
                          : QStringLiteral("--csv is given twice"))
                : inv.csvFile.isEmpty()
                    ? (sl ? QStringLiteral("za --csv manjka ime datoteke")
                          : QStringLiteral("--csv needs a file name"))
                    : (sl ? QStringLiteral("za --csv manjka vsaj ena mapa s poročili")
                          : QStringLiteral("--csv needs at least one folder of reports")))
            << '\n'
            << (sl ? QStringLiteral("Več pove »kvizomat-pregled --help«.\n")
                   : QStringLiteral("Try 'kvizomat-pregled --help'.\n"));
        inv.mode = Invocation::Mode::Exit;
        inv.exitCode = kExitUsage;
        return inv;
    }
    inv.mode = Invocation::Mode::Csv;
    return inv;
}

// The cheap refusals come first, then the reading, then the messages about it, and the write is
// the last step. Each early return therefore happens before the CSV is begun.
int WriteClassCsv(const Invocation& inv, QTextStream& err)
{
    const overview::FolderSearch search = overview::FindReports(inv.folders);
    // A folder in this list ends the run with kExitFailed once all of them have been named. Those
    // counted in skippedFolders further down are only reported, and the CSV is still written.
    if (!search.unreadableFolders.isEmpty()) {
        for (const QString& folder : search.unreadableFolders)
            err << kProgram << ": " << QStringLiteral("mape »%1« ni mogoče prebrati").arg(overview::ShownName(QFile::encodeName(folder))) << '\n';
        err << kProgram << ": " << QStringLiteral("CSV ni bil zapisan") << '\n';
        return kExitFailed;
    }
    // Refused before the reading, so a taken name or a missing folder costs
    // the teacher no wait; the writer checks again when it writes.
    const QFileInfo target(inv.csvFile);
    // The second test is for a symbolic link whose target is gone: exists() calls it missing, yet
    // the name is taken.
    if (target.exists() || target.isSymLink()) {
        err << kProgram << ": "
            << QStringLiteral("datoteka »%1« že obstaja; CSV ni bil zapisan").arg(inv.csvFile) << '\n';
        return kExitFailed;
    }
    // A bare "out.csv" is resolved against the current directory, so that directory is tested; for
    // "x/out.csv" it is x. A missing folder is refused and not created.
    if (!target.absoluteDir().exists()) {
        err << kProgram << ": "
            << QStringLiteral("mapa za »%1« ne obstaja; CSV ni bil zapisan").arg(inv.csvFile) << '\n';
        return kExitFailed;
    }

    const overview::ClassReading reading = overview::ReadClass(search, {}, nullptr, inv.schoolScale);
    // What the walk could not list or look at comes first, then the files.
    for (const overview::SkippedFile& skipped : reading.skipped)
        err << skipped.file << ": " << skipped.reason << '\n';
    // An empty class is no failure: the reason goes to err, the CSV is still written and the exit
    // code stays kExitOk.
    if (reading.nothingFound)
        err << kProgram << ": " << overview::NoReportsReason() << '\n';
    if (reading.skippedFolders > 0)
        err << kProgram << ": "
            << QStringLiteral("neprebranih map: %1; CSV je zapisan brez poročil v njih").arg(reading.skippedFolders)
            << '\n';
    // Each copy gets a line of its own that names the record's file it belongs to: records with
    // two copies and one copy give three lines. The total follows once, under the program's name.
    for (const overview::ReportRecord& r : reading.records)
        for (const QString& copy : r.copies)
            err << copy << ": " << overview::CopyReason(r.file) << '\n';
    if (reading.copies > 0)
        err << kProgram << ": " << overview::CopiesCounted(reading.copies) << '\n';
    // The name may have been taken while the reports were being read, so the result is checked
    // even though the target was tested above.
    const WriteResult written = WriteNewFile(inv.csvFile, overview::CsvBytes(reading.records), CsvNotSavedText());
    if (!written.ok) {
        err << kProgram << ": " << written.errorText << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace kvizomat::pregled
