// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-pregled --csv FILE [FOLDER...]: every folder is checked before
// anything is read, the CSV is written whole or not at all and never over an
// existing file, and each skipped report is one line on standard error; the
// last line says when earlier attempts were left out.
#include "OverviewCommandLine.h"

#include "reader/class/ClassList.h"
#include "reader/class/ClassSummary.h"
#include "reader/class/MoodleExport.h"
#include "reader/class/ReadClass.h"
#include "reader/worker/ReportReader.h"
#include "reader/page/ShownName.h"
#include "files/DurableWrite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kvizomat::teacher {

namespace {

// Turns the arguments of kvizomat-pregled into an Invocation and carries out the runs that need no
// window. The order is fixed: ParseArguments fills the Invocation, TakeSchoolSettings adds the
// school's scale and a default folder, and WriteClassCsv does the work for Mode::Csv. The first
// two end a run by setting Mode::Exit with a code, the last by the code it returns. WriteClassCsv
// checks folders, target names and the class list before it reads a report, then lists what was
// skipped, picks the rows, compares the reports with the list and writes the CSV before the Moodle
// file.
const QString kProgram = QStringLiteral("kvizomat-pregled");

// What the help says about the program; the command line itself cannot be
// moved, so the caller constructs it from these.
TwoLanguageText Summary()
{
    // The Slovenian text comes first and the English second, as in every pair handed to
    // ProgramCommandLine here.
    return {QStringLiteral("Pregled razreda iz poročil, ki jih je shranil Kvizomat."),
            QStringLiteral("A class overview from the reports Kvizomat saved.")};
}

// The long help, with its lines broken by hand. It repeats facts kept elsewhere in the code: the
// option names from AddOptions, the rule that a run without a folder takes the school's, and the
// exit codes 0, 1 and 2 of kExitOk, kExitFailed and kExitUsage. A change to one of these has to be
// made in both languages here as well.
TwoLanguageText Notes()
{
    // Each language shows its own spelling of an option, such as --vsi-poskusi here and
    // --all-attempts below; the parser takes both whatever the language.
    return {QStringLiteral("Brez okna: kvizomat-pregled --csv DATOTEKA [--vsi-poskusi] [--seznam SEZNAM] [MAPA...]\n"
                           "           kvizomat-pregled --seznam SEZNAM --moodle DATOTEKA [--ocene] [MAPA...]\n"
                           "\n"
                           "Program prebere vse datoteke PDF v mapah in njihovih podmapah; datoteke, ki niso\n"
                           "poročila, izpusti in pove, zakaj. Poročil ne spreminja. Brez --csv odpre okno s\n"
                           "preglednico učencev, povprečjem razreda in grafom ocen. Brez mape, z --csv ali brez,\n"
                           "prebere mapo, v katero po nastavitvah šole shranjujejo učenci (vso, ne le en\n"
                           "razred). Če je šola nastavila lestvico ocenjevanja, so poročila, ocenjena po drugi,\n"
                           "označena.\n"
                           "\n"
                           "CSV ima zadnji poskus vsakega učenca, kot ga okno kaže ob odprtju; z --vsi-poskusi\n"
                           "ima vsa poročila. Učenec je eno ime v enem razredu, ne glede na velike črke,\n"
                           "presledke in č/c, š/s, ž/z, ć/c, đ/d.\n"
                           "\n"
                           "Seznam razreda je besedilo z enim učencem v vrstici, kot učenec vpiše ime (»Ana\n"
                           "Novak 5.a«), ali CSV z glavo (ime, priimek, razred, e-pošta, uporabniško ime; tudi\n"
                           "angleško, kot ga prenese spletna učilnica). S seznamom CSV na koncu našteje, kdo ni\n"
                           "oddal, in označi poročila učencev, ki jih ni na seznamu; na stderr pove, kdo ni oddal.\n"
                           "--moodle zapiše CSV za uvoz ocen v spletno učilnico (Moodle: Ocene, Uvoz, Datoteka\n"
                           "CSV): e-pošto ali uporabniško ime s seznama in odstotek (z --ocene oceno); učenci\n"
                           "brez njiju so izpuščeni in navedeni na stderr.\n"
                           "\n"
                           "Izhodna koda pri --csv: 0, ko je CSV zapisan (tudi če je bila kakšna datoteka\n"
                           "izpuščena ali podmape ni bilo mogoče prebrati); 1, ko navedene mape ni mogoče\n"
                           "prebrati ali CSV ni zapisan; 2 ob napačni uporabi."),
            QStringLiteral(
                "Without a window: kvizomat-pregled --csv FILE [--all-attempts] [--class-list LIST] [FOLDER...]\n"
                "                  kvizomat-pregled --class-list LIST --moodle FILE [--grades] [FOLDER...]\n"
                "\n"
                "Every PDF file in the folders and their subfolders is read; files that are not\n"
                "reports are skipped with the reason. The reports are never changed. Without --csv\n"
                "the program opens a window with the pupils' table, the class average and a grade chart.\n"
                "Without a folder, with --csv or without, it reads the folder the school's settings save\n"
                "pupils' reports into (the whole of it, not one class). Where the school set a grading\n"
                "scale, reports graded under another are marked.\n"
                "\n"
                "The CSV holds each pupil's latest attempt, as the window shows at first; with\n"
                "--all-attempts it holds every report. A pupil is one name in one class, whatever\n"
                "its case, blanks and č/c, š/s, ž/z, ć/c, đ/d.\n"
                "\n"
                "A class list is a text file with one pupil a line, as the pupil types the name (\"Ana\n"
                "Novak 5.a\"), or a CSV with a header (ime/first name, priimek/last name, razred/class,\n"
                "e-pošta/email address, uporabniško ime/username), as an online classroom downloads its\n"
                "participants. With a list the CSV ends with who has not handed in and marks reports of\n"
                "pupils not on it; stderr says who has not handed in. --moodle writes a CSV for Moodle's\n"
                "grade import (Grades, Import, CSV file): the e-mail or username from the list and the\n"
                "percentage (with --grades the grade); pupils with neither are left out and named on stderr.\n"
                "\n"
                "Exit status with --csv: 0 when the CSV was written (even if files were skipped or a\n"
                "subfolder could not be read); 1 when a named folder cannot be read or the CSV cannot\n"
                "be written; 2 on wrong usage.")};
}

// Declares the options ParseArguments asks for. The first name of each is the one used for look-up
// there; QCommandLineParser treats the other names as the same option, so asking for "seznam" also
// finds --class-list. The description inside QCommandLineOption stays empty because the texts are
// given beside it in two languages.
void AddOptions(ProgramCommandLine& commandLine)
{
    // The value name is what makes this option take a value; without one QCommandLineOption is a
    // plain switch.
    commandLine.addOption(QCommandLineOption(QStringLiteral("csv"), QString(), QStringLiteral("DATOTEKA")),
                          {QStringLiteral("brez okna zapiše CSV v novo datoteko (izpuščene datoteke na stderr)"),
                           QStringLiteral("write the CSV into a new file without a window (skipped files to stderr)")},
                          {QStringLiteral("DATOTEKA"), QStringLiteral("FILE")});
    // A switch: no value name, so a word after it counts as a folder and not as its value.
    commandLine.addOption(QCommandLineOption(
                              QStringList{QStringLiteral("vsi-poskusi"), QStringLiteral("all-attempts")}),
                          {QStringLiteral("v CSV vsi poskusi vsakega učenca, ne le zadnji"),
                           QStringLiteral("every attempt of each pupil in the CSV, not only the latest")});
    commandLine.addOption(QCommandLineOption(QStringList{QStringLiteral("seznam"), QStringLiteral("class-list")},
                                             QString(), QStringLiteral("SEZNAM")),
                          {QStringLiteral("seznam razreda: kdo mora oddati (besedilo ali CSV)"),
                           QStringLiteral("the class list: who should hand in (text or CSV)")},
                          {QStringLiteral("SEZNAM"), QStringLiteral("LIST")});
    // That this needs --seznam is only told here; ParseArguments enforces it.
    commandLine.addOption(QCommandLineOption(QStringLiteral("moodle"), QString(), QStringLiteral("DATOTEKA")),
                          {QStringLiteral("brez okna zapiše ocene za uvoz v spletno učilnico (potrebuje --seznam)"),
                           QStringLiteral("write the grades for the online classroom's import (needs --class-list)")},
                          {QStringLiteral("DATOTEKA"), QStringLiteral("FILE")});
    commandLine.addOption(QCommandLineOption(QStringList{QStringLiteral("ocene"), QStringLiteral("grades")}),
                          {QStringLiteral("v --moodle ocena namesto odstotka"),
                           QStringLiteral("the grade in --moodle instead of the percentage")});
    // The folders are optional as far as the parser goes. Whether a run can do without them is
    // decided in TakeSchoolSettings, once the school's settings are known.
    commandLine.addArguments({QStringLiteral("[MAPA...]"), QStringLiteral("[FOLDER...]")},
                             {QStringLiteral("mape s poročili (brez njih mapa šole)"),
                              QStringLiteral("folders of reports (without one: the school's)")});
}

}  // namespace

// The text is returned with %1 and %2 still open; WriteClassCsv hands it to WriteNewFile together
// with the path.
QString CsvNotSavedText()
{
    return QStringLiteral("CSV ni bil shranjen v »%1«: %2");
}

// Starts from an Invocation in Mode::Window and changes the mode only when the arguments call for
// it. Checks run from the class list over --moodle to --csv, and the first mistake ends the
// parsing, so one run reports one mistake. Missing folders are no mistake yet: TakeSchoolSettings
// may still supply one.
Invocation ParseArguments(const QStringList& arguments, HelpLanguage language, QTextStream& out, QTextStream& err)
{
    Invocation inv;
    ProgramCommandLine commandLine(kProgram, Summary(), Notes());
    AddOptions(commandLine);
    // A value means that help, version or a parsing mistake has already been dealt with and
    // written, so nothing more may be read from the parser.
    if (const std::optional<int> exitCode = commandLine.process(arguments, language, out, err)) {
        inv.mode = Invocation::Mode::Exit;
        inv.exitCode = *exitCode;
        return inv;
    }
    const QCommandLineParser& parser = commandLine.parser();
    inv.folders = parser.positionalArguments();
    inv.classListFile = parser.value(QStringLiteral("seznam"));
    const bool sl = language == HelpLanguage::Slovenian;
    // Writes the mistake in the chosen language, turns inv into an Exit with kExitUsage and
    // returns a copy, so that a check can end the parsing in one statement. Fields filled before
    // the mistake stay set; only mode and exitCode tell that the run is over.
    const auto usage = [&](const QString& slovenian, const QString& english) {
        err << kProgram << ": " << (sl ? slovenian : english) << '\n'
            << (sl ? QStringLiteral("Več pove »kvizomat-pregled --help«.\n")
                   : QStringLiteral("Try 'kvizomat-pregled --help'.\n"));
        inv.mode = Invocation::Mode::Exit;
        inv.exitCode = kExitUsage;
        return inv;
    };
    // value() gives just the last of several values, so without this check "--seznam a --seznam b"
    // would quietly use b. --csv gets the same check further down.
    for (const char* twice : {"seznam", "moodle"})
        if (parser.values(QString::fromLatin1(twice)).size() > 1)
            return usage(QStringLiteral("možnost --%1 je navedena dvakrat").arg(QString::fromLatin1(twice)),
                         QStringLiteral("--%1 is given twice").arg(QString::fromLatin1(twice)));
    // isSet tells an option given with an empty value, as in "--seznam=", from one that was not
    // given; both leave classListFile empty.
    if (parser.isSet(QStringLiteral("seznam")) && inv.classListFile.isEmpty())
        return usage(QStringLiteral("za --seznam manjka ime datoteke"),
                     QStringLiteral("--class-list needs a file name"));
    // --ocene is looked at only here, so without --moodle it changes nothing.
    if (parser.isSet(QStringLiteral("moodle"))) {
        inv.moodleFile = parser.value(QStringLiteral("moodle"));
        inv.moodleGrades = parser.isSet(QStringLiteral("ocene"));
        if (inv.moodleFile.isEmpty())
            return usage(QStringLiteral("za --moodle manjka ime datoteke"),
                         QStringLiteral("--moodle needs a file name"));
        // The e-mail addresses and usernames in the Moodle file come from the class list.
        // WriteClassCsv relies on this check when it dereferences the list for WriteGrades.
        if (inv.classListFile.isEmpty())
            return usage(QStringLiteral("--moodle potrebuje --seznam z e-pošto ali uporabniškimi imeni"),
                         QStringLiteral("--moodle needs --class-list with e-mail addresses or usernames"));
    }
    // Without --csv the run is still one without a window if --moodle was given: Mode::Csv covers
    // both files, and an empty csvFile tells WriteClassCsv to skip the CSV. With neither option
    // the mode stays Window. --vsi-poskusi is read only below, so it counts only together with
    // --csv.
    if (!parser.isSet(QStringLiteral("csv"))) {
        if (!inv.moodleFile.isEmpty())
            inv.mode = Invocation::Mode::Csv;
        return inv;
    }
    inv.csvFile = parser.value(QStringLiteral("csv"));
    inv.allAttempts = parser.isSet(QStringLiteral("vsi-poskusi"));
    // Two mistakes share this branch, and being given twice wins: "--csv a --csv=" has two values,
    // the last of them empty, and is reported as given twice.
    if (parser.values(QStringLiteral("csv")).size() > 1 || inv.csvFile.isEmpty()) {
        err << kProgram << ": "
            << (parser.values(QStringLiteral("csv")).size() > 1
                    ? (sl ? QStringLiteral("možnost --csv je navedena dvakrat")
                          : QStringLiteral("--csv is given twice"))
                    : (sl ? QStringLiteral("za --csv manjka ime datoteke") : QStringLiteral("--csv needs a file name")))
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

// Runs after ParseArguments and before the Invocation is used. Folders named on the command line
// win over the school's folder. An Invocation already in Mode::Exit keeps its mode, its exit code
// and its folders.
void TakeSchoolSettings(Invocation& inv, const SchoolSettingsReading& school, HelpLanguage language, QTextStream& err)
{
    // Done before the early returns below, because the scale is wanted also when folders were
    // named. Where the school set none, schoolScale stays nullopt.
    if (school.settings.scaleSet)
        inv.schoolScale = school.settings.scale;
    if (inv.mode == Invocation::Mode::Exit || !inv.folders.isEmpty())
        return;
    // One folder is put in, the root of the drop folder, so the run covers what lies under it for
    // the whole school and not for one class.
    if (!school.settings.folder.isEmpty()) {
        inv.folders = {DropFolderRoot(school.settings.folder)};
        return;
    }
    if (inv.mode != Invocation::Mode::Csv)
        return;  // the window opens empty, and the teacher picks a folder
    const bool sl = language == HelpLanguage::Slovenian;
    // Names the option the user typed: an empty csvFile in Mode::Csv can only come from --moodle.
    // When both were given, --csv is named. The two-argument arg() fills %1 and %2 in one pass, so
    // a "%1" inside the settings path is not replaced.
    err << kProgram << ": "
        << (sl ? QStringLiteral("za %1 manjka mapa s poročili: nobena ni navedena, nastavitve šole (%2) "
                                "pa ne določajo mape za poročila")
               : QStringLiteral("%1 needs a folder of reports: none is named, and the school's settings "
                                "(%2) set no folder for reports"))
               .arg(inv.csvFile.isEmpty() ? QStringLiteral("--moodle") : QStringLiteral("--csv"),
                    QDir::toNativeSeparators(school.file))
        << '\n'
        << (sl ? QStringLiteral("Več pove »kvizomat-pregled --help«.\n")
               : QStringLiteral("Try 'kvizomat-pregled --help'.\n"));
    inv.mode = Invocation::Mode::Exit;
    inv.exitCode = kExitUsage;
}

namespace {

// A folder that cannot be listed stops --csv before anything is read.
bool FoldersReadable(const reader::FolderSearch& search, QTextStream& err)
{
    // Only the folders the search lists as unreadable stop the run. Subfolders that could not be
    // read are counted in skippedFolders and told later by ListSkipped, with the CSV still
    // written.
    if (search.unreadableFolders.isEmpty())
        return true;
    const QString why = search.failure.isEmpty() ? QString() : QStringLiteral(": ") + search.failure;
    // Every unreadable folder gets its line before the run stops, so that all can be put right at
    // once. The search keeps a single failure text, which is repeated after each of them.
    for (const QString& folder : search.unreadableFolders)
        err << kProgram << ": "
            << QStringLiteral("mape »%1« ni mogoče prebrati").arg(reader::ShownName(QFile::encodeName(folder))) << why
            << '\n';
    err << kProgram << ": " << QStringLiteral("CSV ni bil zapisan") << '\n';
    return false;
}

// Refused before the reading, so a taken name or a missing folder costs
// the teacher no wait; the writer checks again when it writes.
bool TargetsFree(const Invocation& inv, QTextStream& err)
{
    // Either name may be empty, since --csv and --moodle can each be given alone.
    for (const QString& file : {inv.csvFile, inv.moodleFile}) {
        if (file.isEmpty())
            continue;
        const QFileInfo target(file);
        // exists() follows a symbolic link and is false for one whose target is gone; isSymLink
        // catches that case, so such a name counts as taken too.
        if (target.exists() || target.isSymLink()) {
            err << kProgram << ": " << QStringLiteral("datoteka »%1« že obstaja; CSV ni bil zapisan").arg(file) << '\n';
            return false;
        }
        // A relative name is resolved against the current directory: for "ocene.csv" this is the
        // directory the program was started in.
        if (!target.absoluteDir().exists()) {
            err << kProgram << ": " << QStringLiteral("mapa za »%1« ne obstaja; CSV ni bil zapisan").arg(file) << '\n';
            return false;
        }
    }
    return true;
}

// The class list given, its skipped lines said; false when it is none.
bool TakeClassList(const Invocation& inv, QTextStream& err, std::optional<reader::ClassList>& classList)
{
    // No list is a normal case: true is returned and classList stays empty, which WriteClassCsv
    // later takes as "compare with nothing".
    if (inv.classListFile.isEmpty())
        return true;
    reader::ClassListReading list = reader::ReadClassListFile(inv.classListFile);
    if (!list.list) {
        err << kProgram << ": " << inv.classListFile << ": " << list.error << '\n';
        return false;
    }
    // Lines that could not be used do not stop the run. They must be written before the list is
    // moved out below.
    for (const QString& problem : list.list->problems)
        err << inv.classListFile << ": " << problem << '\n';
    classList = std::move(list.list);
    return true;
}

// What the walk could not list or look at comes first, then the files.
void ListSkipped(const reader::ClassReading& reading, QTextStream& err)
{
    // Files are listed under their own name, while the sums and general remarks start with the
    // program's name.
    for (const reader::SkippedFile& skipped : reading.skipped)
        err << skipped.file << ": " << skipped.reason << '\n';
    if (reading.nothingFound)
        err << kProgram << ": " << reader::NoReportsReason() << '\n';
    if (reading.skippedFolders > 0)
        err << kProgram << ": "
            << QStringLiteral("neprebranih map: %1; CSV je zapisan brez poročil v njih").arg(reading.skippedFolders)
            << '\n';
    // Copies are kept with the record they repeat, so each line can name the file that was taken
    // instead.
    for (const reader::ReportRecord& r : reading.records)
        for (const QString& copy : r.copies)
            err << copy << ": " << reader::CopyReason(r.file) << '\n';
    for (const reader::SkippedFile& same : reading.sameFiles)
        err << same.file << ": " << same.reason << '\n';
    if (reading.copies > 0)
        err << kProgram << ": " << reader::CopiesCounted(reading.copies) << '\n';
    for (const reader::SkippedFile& own : reading.exports)
        err << own.file << ": " << own.reason << '\n';
}

// Each pupil once, as the window shows at first, unless every attempt is asked for.
std::vector<const reader::ReportRecord*> RowsOf(const Invocation& inv, const reader::ClassReading& reading,
                                                QTextStream& err)
{
    // The rows point into reading.records instead of copying it. The caller must keep the reading
    // alive and must not add, remove or reorder records while it uses the rows. Changing a record
    // in place is fine and shows through the pointer; WriteClassCsv counts on this for
    // onClassList.
    std::vector<const reader::ReportRecord*> rows;
    // One flag for each record, at the same index: true where the record is its pupil's latest
    // attempt.
    const std::vector<bool> latest = reader::LatestAttempts(reading.records);
    for (std::size_t i = 0; i < reading.records.size(); ++i)
        if (inv.allAttempts || latest[i])
            rows.push_back(&reading.records[i]);
    // A pupil has one latest attempt, so the number of true flags is the number of pupils. Five
    // reports with the flags 1, 0, 1, 1, 0 give three pupils and three rows, and 3 < 5 brings the
    // message below. With --vsi-poskusi all five become rows and nothing is said.
    const int pupils = static_cast<int>(std::count(latest.begin(), latest.end(), true));
    const int reports = static_cast<int>(reading.records.size());
    if (!inv.allAttempts && pupils < reports)
        err << kProgram << ": " << reader::PupilsAndReports(pupils, reports)
            << QStringLiteral("; v CSV je zadnji poskus vsakega učenca, vse zapiše --vsi-poskusi") << '\n';
    return rows;
}

// Writes the Moodle file and returns whether that worked. Pupils left out are named on err but do
// not make it fail.
bool WriteGrades(const Invocation& inv, const reader::ClassList& classList, const reader::ClassReading& reading,
                 QTextStream& err)
{
    // Takes every record and not the rows of the CSV, so --vsi-poskusi has no influence on the
    // grades.
    std::vector<const reader::ReportRecord*> everyAttempt;
    for (const reader::ReportRecord& r : reading.records)
        everyAttempt.push_back(&r);
    const reader::MoodleExport moodle = reader::MoodleCsv(classList, everyAttempt,
                                                          inv.moodleGrades ? reader::MoodleGrade::Grade
                                                                           : reader::MoodleGrade::Percent);
    // Named before the writing, so the teacher learns of them even when the file cannot be saved.
    for (const QString& left : moodle.leftOut)
        err << kProgram << ": " << QStringLiteral("ni v izvozu za spletno učilnico: ") << left << '\n';
    const WriteResult written = WriteNewFile(inv.moodleFile, moodle.bytes,
                                             QStringLiteral("Ocene niso bile shranjene v »%1«: %2"));
    if (!written.ok)
        err << kProgram << ": " << written.errorText << '\n';
    return written.ok;
}

}  // namespace

// Expects an Invocation in Mode::Csv that has been through TakeSchoolSettings, with at least one
// of csvFile and moodleFile set. Returns kExitOk or kExitFailed; wrong usage has been dealt with
// earlier.
int WriteClassCsv(const Invocation& inv, QTextStream& err)
{
    const reader::FolderSearch search = reader::SearchFolders(inv.folders).value_or(reader::FolderSearch{});
    std::optional<reader::ClassList> classList;
    // The checks run from left to right and stop at the first that fails, so the class list is
    // opened only when the folders can be read and the target names are free. All of them come
    // before ReadClass, the long part of the work.
    if (!FoldersReadable(search, err) || !TargetsFree(inv, err) || !TakeClassList(inv, err, classList))
        return kExitFailed;

    // Not const, because onClassList is filled in below.
    reader::ClassReading reading = reader::ReadClass(search, {}, nullptr, inv.schoolScale);
    ListSkipped(reading, err);
    const std::vector<const reader::ReportRecord*> rows = RowsOf(inv, reading, err);
    QStringList missingNames;
    QStringList missingClasses;
    if (classList) {
        const reader::HandIn handIn = reader::CheckHandIn(*classList, reading.records);
        // onList runs parallel to the records. The rows were picked before this, but they point at
        // these same records, so the CSV sees the marks.
        for (std::size_t i = 0; i < reading.records.size(); ++i)
            reading.records[i].onClassList = handIn.onList[i];
        for (const reader::ClassListPupil& p : handIn.missing) {
            // Name and class go into two lists that must grow together: the same index in both
            // means the same pupil. Without a class list both stay empty.
            missingNames << p.name;
            missingClasses << p.className;
        }
        // Written also when nobody is missing, then as "niso oddali: 0" without brackets. With two
        // missing pupils the number 2 is followed by both names in brackets, separated by a comma.
        err << kProgram << ": " << QStringLiteral("niso oddali: %1").arg(handIn.missing.size())
            << (missingNames.isEmpty() ? QString()
                                       : QStringLiteral(" (") + missingNames.join(QStringLiteral(", ")) + u')')
            << '\n';
    }
    // A CSV that cannot be written ends the run here, and the Moodle file is not tried.
    if (!inv.csvFile.isEmpty()) {
        const WriteResult written = WriteNewFile(inv.csvFile, reader::CsvBytes(rows, missingNames, missingClasses),
                                                 CsvNotSavedText());
        if (!written.ok) {
            err << kProgram << ": " << written.errorText << '\n';
            return kExitFailed;
        }
    }
    // classList holds a value here: ParseArguments refuses --moodle without --seznam, and
    // TakeClassList has either filled it or stopped the run. If only this file fails, the CSV
    // written above stays, and the exit code is still kExitFailed.
    if (!inv.moodleFile.isEmpty() && !WriteGrades(inv, *classList, reading, err))
        return kExitFailed;
    return kExitOk;
}

}  // namespace kvizomat::teacher
