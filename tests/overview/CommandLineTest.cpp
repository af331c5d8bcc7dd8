// SPDX-License-Identifier: GPL-3.0-or-later
// kvizomat-pregled --csv FILE FOLDER...: the arguments, then the real program
// run as a teacher would run it, its exit code, its standard error and the
// CSV it leaves.
#include "teacher/OverviewCommandLine.h"
#include "reader/class/ClassSummary.h"
#include "OverviewTestSupport.h"

#include "scoring/NumberText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#endif

namespace kvizomat::teacher {
namespace {

using Mode = Invocation::Mode;

// One row of the argument table: the arguments after the program name and the Invocation they must
// give. exitCode is compared for Mode::Exit rows alone, and the fields after it for the other
// modes alone, so the empty fields of an Exit row are not expectations.
struct ArgsCase {
    const char* label;
    QStringList args;
    Mode mode;
    int exitCode;
    QString csvFile;
    QStringList folders;
    // The rows fill the members by position, so a row that sets a later member must write out the
    // ones before it: the class list rows write false here to reach classList.
    bool allAttempts = false;
    QString classList = {};
    QString moodle = {};
    bool grades = false;
};

// Each label becomes part of a test's name, so it must be unique and hold nothing but letters,
// digits and underscores, as GoogleTest demands.
const ArgsCase kArgs[] = {
    {"window", {}, Mode::Window, 0, {}, {}},
    {"window_with_folders", {"a", "b"}, Mode::Window, 0, {}, {"a", "b"}},
    {"window_with_qt_option", {"-platform", "offscreen", "a"}, Mode::Window, 0, {}, {"a"}},
    {"csv", {"--csv", "r.csv", "a", "b"}, Mode::Csv, 0, "r.csv", {"a", "b"}},
    {"csv_after_folders", {"a", "--csv=r.csv"}, Mode::Csv, 0, "r.csv", {"a"}},
    {"all_attempts", {"--csv", "r.csv", "--vsi-poskusi", "a"}, Mode::Csv, 0, "r.csv", {"a"}, true},
    {"all_attempts_in_english", {"--all-attempts", "--csv=r.csv", "a"}, Mode::Csv, 0, "r.csv", {"a"}, true},
    {"folder_like_an_option", {"--csv", "r.csv", "--", "-mapa"}, Mode::Csv, 0, "r.csv", {"-mapa"}},
    {"help_wins", {"--csv", "r.csv", "--help"}, Mode::Exit, kExitOk, {}, {}},
    {"version", {"-v"}, Mode::Exit, kExitOk, {}, {}},
    // The folder may come from the school's settings (TakeSchoolSettings).
    {"csv_without_folder", {"--csv", "r.csv"}, Mode::Csv, 0, "r.csv", {}},
    {"csv_without_file", {"a", "--csv"}, Mode::Exit, kExitUsage, {}, {}},
    {"csv_empty_file", {"--csv=", "a"}, Mode::Exit, kExitUsage, {}, {}},
    {"csv_twice", {"--csv", "a.csv", "--csv", "b.csv", "m"}, Mode::Exit, kExitUsage, {}, {}},
    {"unknown_option", {"--xml", "m"}, Mode::Exit, kExitUsage, {}, {}},
    {"class_list_in_the_window", {"--seznam", "s.txt", "a"}, Mode::Window, 0, {}, {"a"}, false, "s.txt"},
    {"class_list_with_csv",
     {"--class-list=s.csv", "--csv", "r.csv", "a"},
     Mode::Csv,
     0,
     "r.csv",
     {"a"},
     false,
     "s.csv"},
    {"moodle_alone", {"--seznam", "s.csv", "--moodle", "m.csv", "a"}, Mode::Csv, 0, {}, {"a"}, false, "s.csv", "m.csv"},
    {"moodle_grades",
     {"--seznam", "s.csv", "--moodle", "m.csv", "--grades", "a"},
     Mode::Csv,
     0,
     {},
     {"a"},
     false,
     "s.csv",
     "m.csv",
     true},
    {"moodle_without_list", {"--moodle", "m.csv", "a"}, Mode::Exit, kExitUsage, {}, {}},
    // Without a folder the school's drop folder is read, as for --csv.
    {"moodle_without_folder",
     {"--seznam", "s.csv", "--moodle", "m.csv"},
     Mode::Csv,
     0,
     {},
     {},
     false,
     "s.csv",
     "m.csv"},
    {"moodle_empty_file", {"--seznam", "s.csv", "--moodle=", "a"}, Mode::Exit, kExitUsage, {}, {}},
    {"class_list_empty_file", {"--seznam=", "a"}, Mode::Exit, kExitUsage, {}, {}},
    {"class_list_twice", {"--seznam", "s.csv", "--class-list", "t.csv", "a"}, Mode::Exit, kExitUsage, {}, {}},
};

class Arguments : public ::testing::TestWithParam<ArgsCase> {};

// Parses one row with the program name put in front, as a real argument list has it, and compares
// the result with the row.
TEST_P(Arguments, Parsed)
{
    const ArgsCase& c = GetParam();
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const Invocation inv = ParseArguments(QStringList{"kvizomat-pregled"} + c.args, HelpLanguage::Slovenian, outStream,
                                          errStream);
    // The strings are compared from here on, so whatever the streams were given has to be in them
    // first.
    outStream.flush();
    errStream.flush();
    EXPECT_EQ(inv.mode, c.mode);
    // An Exit row ends here, since the other fields have no meaning once the program is to stop.
    // For "help_wins" the exit code is kExitOk, so err must be empty and out must hold text; for
    // "csv_empty_file" it is kExitUsage and the two swap.
    if (c.mode == Mode::Exit) {
        EXPECT_EQ(inv.exitCode, c.exitCode);
        // A mistake says so on standard error and nothing on standard output.
        EXPECT_EQ(err.isEmpty(), c.exitCode == kExitOk) << err.toStdString();
        EXPECT_EQ(out.isEmpty(), c.exitCode != kExitOk);
        return;
    }
    EXPECT_EQ(inv.csvFile, c.csvFile);
    EXPECT_EQ(inv.folders, c.folders);
    EXPECT_EQ(inv.allAttempts, c.allAttempts);
    EXPECT_EQ(inv.classListFile, c.classList);
    EXPECT_EQ(inv.moodleFile, c.moodle);
    EXPECT_EQ(inv.moodleGrades, c.grades);
    // Arguments that lead to the window or to a CSV are accepted without a word on either stream.
    EXPECT_TRUE(out.isEmpty() && err.isEmpty());
}

// The outer param is GoogleTest's description of the instance and its own param is the row, so the
// row labelled "csv" runs as Table/Arguments.Parsed/csv.
INSTANTIATE_TEST_SUITE_P(Table, Arguments, ::testing::ValuesIn(kArgs),
                         [](const auto& param) { return std::string(param.param.label); });

// Folders named win; without one, the window and --csv alike read the whole
// drop folder the school set; --csv without either says what is missing.
TEST(SchoolSettingsOnTheCommandLine, FoldersNamedOrTheSchoolsDropFolder)
{
    // An empty schoolFolder stands for a school without settings. The drop folder is the part
    // before the class placeholder: "/srv/k/{razred}" gives "/srv/k", so the reports of all
    // classes lie below it, and a path without the placeholder is taken as it is.
    const struct {
        const char* what;
        QStringList args;
        QString schoolFolder;
        Mode mode;
        QStringList folders;
    } cases[] = {
        {"window, a folder named", {"a"}, "/srv/k/{razred}", Mode::Window, {"a"}},
        {"window, the drop folder", {}, "/srv/k/{razred}", Mode::Window, {"/srv/k"}},
        {"window, neither", {}, "", Mode::Window, {}},
        {"csv, a folder named", {"--csv", "r.csv", "a"}, "/srv/k/{razred}", Mode::Csv, {"a"}},
        {"csv, the drop folder", {"--csv", "r.csv"}, "/srv/k/{razred}", Mode::Csv, {"/srv/k"}},
        {"csv, a drop folder without classes", {"--csv", "r.csv"}, "/srv/k", Mode::Csv, {"/srv/k"}},
        {"csv, neither", {"--csv", "r.csv"}, "", Mode::Exit, {}},
        {"help", {"--help"}, "", Mode::Exit, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // The two steps work on one Invocation in this order. Parsing leaves --csv without a
        // folder in Mode::Csv with an empty list; taking the school's settings then either fills
        // the list or turns the mode into Exit, as in the row "csv, neither".
        Invocation inv = ParseArguments(QStringList{"kvizomat-pregled"} + c.args, HelpLanguage::English, outStream,
                                        errStream);
        SchoolSettingsReading school;
        // The file name is set even where found is false, because the message about the missing
        // folder has to say where the school would set one.
        school.file = QStringLiteral("/etc/xdg/kvizomat/kvizomat.conf");
        school.found = !c.schoolFolder.isEmpty();
        school.settings.folder = c.schoolFolder;
        TakeSchoolSettings(inv, school, HelpLanguage::English, errStream);
        errStream.flush();
        EXPECT_EQ(inv.mode, c.mode);
        EXPECT_EQ(inv.folders, c.folders);
        // The help row ends in Exit too, but it has already printed its text to out, so it belongs
        // to the other branch, where err must stay empty.
        if (c.mode == Mode::Exit && out.isEmpty()) {
            EXPECT_EQ(inv.exitCode, kExitUsage);
            // It names what is missing and where the school would set it.
            EXPECT_TRUE(err.contains(QStringLiteral("needs a folder of reports"))) << err.toStdString();
            // The message shows the path with the platform's separators, so on Windows the
            // expected text needs backslashes as well.
            EXPECT_TRUE(err.contains(QDir::toNativeSeparators(school.file))) << err.toStdString();
        } else {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
}

// The school's scale, as the settings hand it to the command line: a report
// graded under any other is still counted, and its row names that scale.
TEST(CsvCommandSchoolScale, ReportsUnderAnotherScaleAreMarked)
{
    // Holds both the reports and the CSV files, and is deleted with its content when the test
    // ends.
    QTemporaryDir dir;
    const QLocale sl(QStringLiteral("sl_SI"));
    // Ana's report names no scale and so is made under the default one; Bor's has a scale of its
    // own. The limits are tenths of a percent: 10, 20, 30, 40 is written as "1 / 2 / 3 / 4 %".
    test::WriteFile(dir.filePath(QStringLiteral("razred/ana.pdf")),
                    test::MakeReportIn(sl, {.name = QStringLiteral("Ana Kos 5.a")}).pdf);
    test::WriteFile(dir.filePath(QStringLiteral("razred/bor.pdf")),
                    test::MakeReportIn(sl, {.name = QStringLiteral("Bor Kos 5.a"),
                                            .answers = test::Answers::HalfRight,
                                            .scale = GradingScale{{10, 20, 30, 40}}})
                        .pdf);
    const struct {
        const char* what;
        std::optional<GradingScale> school;
        // A field is empty where the report's scale is the school's, or where the school has none.
        // Under the third school scale neither report matches, so Ana's row names the default
        // limits, 45 / 64 / 78 / 90 %.
        QStringList lastFields;  // Ana's, Bor's
    } cases[] = {
        {"no school scale", std::nullopt, {"", ""}},
        {"the default", GradingScale{}, {"", "1 / 2 / 3 / 4 %"}},
        {"a school's own", GradingScale{{455, 600, 780, 910}}, {"45 / 64 / 78 / 90 %", "1 / 2 / 3 / 4 %"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand instead of parsed, so that the school's scale can be set directly and
        // WriteClassCsv runs inside the test's own process.
        Invocation inv;
        inv.mode = Mode::Csv;
        // Each case writes a file of its own name, since a CSV that already exists is refused.
        inv.csvFile = dir.filePath(QStringLiteral("%1.csv").arg(QString::fromLatin1(c.what)));
        inv.folders = {dir.filePath(QStringLiteral("razred"))};
        inv.schoolScale = c.school;
        QString err;
        QTextStream errStream(&err);
        EXPECT_EQ(WriteClassCsv(inv, errStream), kExitOk);
        errStream.flush();
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        // The first three bytes are the UTF-8 byte order mark. The last row ends in CR LF too, so
        // the split gives the header, two rows and an empty string: four parts.
        const QStringList lines = QString::fromUtf8(test::ReadFile(inv.csvFile).mid(3)).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4);
        // Looked up by its heading, so columns added before it do not disturb the test. Were the
        // heading missing, value(-1) would give empty strings and the two cases with a school
        // scale would fail.
        const qsizetype otherScale = reader::CsvHeader().indexOf(QStringLiteral("Druga lestvica"));
        QStringList last;
        // The rows come in name order, Ana before Bor, which is the order of lastFields. A plain
        // split is enough because no field in these rows contains a semicolon.
        for (const QString& line : lines.mid(1, 2))
            last << line.split(u';').value(otherScale);
        EXPECT_EQ(last, c.lastFields);
    }
}

// What one run of the program left behind. An exitCode of -1 means that the program did not end
// normally, which keeps a crash apart from the exit codes the program returns itself.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program's text output; on Windows the C runtime writes its text
// streams with CR LF line ends, as Windows programs do.
QString Lines(QByteArray bytes)
{
#if defined(_WIN32)
    bytes.replace("\r\n", "\n");
#endif
    return QString::fromUtf8(bytes);
}

// The installed program as the teacher starts it: no display at all.
// The school's settings come from `settingsFolders` (XDG_CONFIG_DIRS), by
// default an empty folder of the test's, never the machine's own.
ProgramRun RunProgram(const QStringList& args, const QString& workingFolder,
                      const QString& locale = QStringLiteral("C.UTF-8"), const QString& settingsFolders = {})
{
    // Starts from the test's own environment and changes just what could alter the result, so that
    // the program still finds its libraries and the like.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform left set here, such as offscreen, would let the program start a graphical
    // application without a display and so hide that it needs one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // LC_ALL overrides LANG and the other LC_ variables, so the machine's own language cannot
    // reach the messages the tests compare.
    env.insert(QStringLiteral("LC_ALL"), locale);
    // No test creates the no-settings folder, so by default the program finds no school file: no
    // drop folder and no school scale. A test that needs settings passes the folder above
    // kvizomat/kvizomat.conf.
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"),
               settingsFolders.isEmpty() ? workingFolder + QStringLiteral("/no-settings") : settingsFolders);
    p.setProcessEnvironment(env);
    // The tests give relative paths, which are resolved against this folder; the messages and the
    // CSV's file column then show them as short, fixed texts.
    p.setWorkingDirectory(workingFolder);
    p.start(QStringLiteral(KVIZOMAT_PREGLED_PROGRAM), args);
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value. A run that takes over a minute is recorded as a failure.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, Lines(p.readAllStandardOutput()),
            Lines(p.readAllStandardError())};
}

// Runs the real program on a folder of generated reports. GoogleTest makes a new fixture for each
// test, so each starts with an empty temporary folder and no remembered rows.
class CsvCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkpath makes razred and skupina in one call. CopiesAreNamedAndCountedOnce needs skupina
        // to be there, since QFile::copy does not create folders.
        root_ = dir_.path();
        QDir(root_).mkpath(QStringLiteral("razred/skupina"));
    }

    // Writes a report and remembers the CSV row it must give.
    void AddReport(const QString& relative, const char* locale, const test::ReportOrder& order)
    {
        const QLocale l{QString::fromLatin1(locale)};
        const test::MadeReport made = test::MakeReportIn(l, order);
        test::WriteFile(root_ + u'/' + relative, made.pdf);
        // Must stay alive until the row is built, because the formatting below relies on the
        // default locale; the earlier one returns at the end of the method.
        test::ScopedDefaultLocale scoped{QLocale(QStringLiteral("sl_SI"))};
        const ScoreTally& t = made.tally;
        // The row covers the first twelve columns. The operation shares, the other scale, the
        // account and the class list columns after them are checked by the test itself or left
        // out.
        rows_ << QStringList{order.name,
                             QString::number(t.CorrectCount),
                             QString::number(t.WrongCount),
                             FormatFixedDecimals(t.PointsEarned, 1),
                             FormatFixedDecimals(t.PointsPossible, 1),
                             FormatFixedDecimals(t.ScorePercent, 2),
                             QString(),  // the grade: checked against the percentage below
                             order.solvingTime,
                             made.date + QStringLiteral(" ob ") + made.timeOfDay,
                             relative,
                             order.name.section(u' ', -1),  // every name here ends in its class
                             order.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}
                     .join(u';');
    }

    QTemporaryDir dir_;
    QString root_;
    // In the order of the AddReport calls, not in the order of the CSV, so a test has to pick the
    // rows by index.
    QStringList rows_;
};

TEST_F(CsvCommand, WritesTheClassAndListsSkippedFiles)
{
    // Three reports from three locales, added in an order that is not the alphabetical one, so
    // that both the Slovenian number format and the sorting are put to work.
    AddReport(QStringLiteral("razred/zala.pdf"), "sl_SI",
              {.name = "Zala Kos 5.a", .seed = 3, .answers = test::Answers::Mixed});
    AddReport(QStringLiteral("razred/skupina/crt.pdf"), "en_US",
              {.name = "Črt Novak 5.a", .seed = 4, .answers = test::Answers::HalfRight, .solvingTime = "0:09:59"});
    AddReport(QStringLiteral("razred/cene.pdf"), "de_DE",
              {.name = "Cene Žagar 5.a", .seed = 5, .answers = test::Answers::AllRight});
    // Three files that are no reports. The foreign PDF and the empty one are named on standard
    // error; the text file is passed over in silence, as the exact comparison of the messages
    // below shows.
    test::WriteFile(root_ + QStringLiteral("/razred/skupina/racun.pdf"), test::OtherPdf({"Racun"}));
    test::WriteFile(root_ + QStringLiteral("/razred/prazna.pdf"), QByteArray());
    test::WriteFile(root_ + QStringLiteral("/razred/opomba.txt"), "ni pdf");

    const ProgramRun run = RunProgram({"--csv", "izvoz/razred.csv", "razred"}, root_);
    // The folder for the CSV does not exist yet: nothing is written, the
    // program says why and fails.
    EXPECT_EQ(run.exitCode, kExitFailed);
    EXPECT_TRUE(run.err.contains(QStringLiteral("izvoz/razred.csv"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("/izvoz/razred.csv")));
    ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("izvoz")));

    // The same arguments as before, now that the folder exists. Skipped files are reported but do
    // not make the run fail.
    const ProgramRun ok = RunProgram({"--csv", "izvoz/razred.csv", "razred"}, root_);
    EXPECT_EQ(ok.exitCode, kExitOk) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.isEmpty());
    EXPECT_EQ(ok.err, QStringLiteral("razred/prazna.pdf: prazna datoteka\n"
                                     "razred/skupina/racun.pdf: ni poročilo Kvizomata\n"));

    // Kept as raw bytes, since the end of the test compares the file with them again after a
    // second run.
    const QByteArray csv = test::ReadFile(root_ + QStringLiteral("/izvoz/razred.csv"));
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    // The header, three rows and the empty string after the last CR LF. Taking off the last and
    // the first below leaves the rows at 0 to 2, in step with expected.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("Ime;Pravilnih;Napačnih;Točke;Možne točke;Odstotek;Ocena;"
                                                "Čas reševanja;Datum;Datoteka;Razred;Datum ISO;"
                                                "Seštevanje %;Odštevanje %;Množenje %;Deljenje %;Druga lestvica;"
                                                "Oddal;Se ujema z napako;Seznam razreda"));
    // Slovenian order: Cene, Črt, Zala.
    const QStringList expected{rows_[2], rows_[1], rows_[0]};
    for (int i = 0; i < 3; ++i) {
        QStringList fields = lines[i].split(u';');
        ASSERT_EQ(fields.size(), 20) << lines[i].toStdString();
        // No school scale was given, so no report is marked.
        EXPECT_EQ(fields[16], QString());
#if !defined(_WIN32)
        // The test's own account wrote every file.
        EXPECT_EQ(fields[17], QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
#endif
        // Cene answered everything right; the others' shares are figures.
        for (int op = 12; op < 16; ++op) {
            // A share has one to three digits, a comma and exactly two decimals, such as 66,66 or
            // 100,00.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3},\\d\\d$")).match(fields[op]).hasMatch())
                << fields[op].toStdString();
            // Row 0 is Cene's, whose name sorts first.
            if (i == 0) {
                EXPECT_EQ(fields[op], QStringLiteral("100,00"));
            }
        }
        // The remembered rows end with the ISO date, the twelfth field, so the later columns,
        // checked above, are cut off before the comparison.
        fields = fields.mid(0, 12);
        const double percent = QString(fields[5]).replace(u',', u'.').toDouble();
        // The grade is worked out again from the default limits, 45, 64, 78 and 90, each of which
        // belongs to the higher grade: 78,00 gives 4 and 77,99 gives 3.
        const int grade = percent >= 90 ? 5 : percent >= 78 ? 4 : percent >= 64 ? 3 : percent >= 45 ? 2 : 1;
        EXPECT_EQ(fields[6], QString::number(grade));
        // The remembered row has an empty grade, so the field is emptied once it has been checked.
        fields[6].clear();
        EXPECT_EQ(fields.join(u';'), expected[i]);
    }

    // Run again: the CSV is there, so it is kept as it is and the run fails.
    const ProgramRun again = RunProgram({"--csv", "izvoz/razred.csv", "razred/"}, root_);
    EXPECT_EQ(again.exitCode, kExitFailed);
    EXPECT_TRUE(again.err.contains(QStringLiteral("že obstaja"))) << again.err.toStdString();
    EXPECT_EQ(test::ReadFile(root_ + QStringLiteral("/izvoz/razred.csv")), csv);
}

// Copies of one report are counted once and each is named on standard error.
// The class list names who has not handed in, in the CSV and on standard
// error; the grades for the online classroom leave out, and name, a pupil
// the list gives no e-mail address.
TEST_F(CsvCommand, ClassListAndGradesForTheOnlineClassroom)
{
    AddReport(QStringLiteral("razred/zala.pdf"), "sl_SI",
              {.name = "Zala Kos 5.a", .seed = 3, .answers = test::Answers::AllRight});
    // Typed without the mark, while the list below writes Črt. The two must be taken for one
    // pupil, or he would be named among those who have not handed in.
    AddReport(QStringLiteral("razred/crt.pdf"), "sl_SI",
              {.name = "Crt Novak 5.a", .seed = 4, .answers = test::Answers::HalfRight});
    // Črt's address is empty and Eva has no report, so each of the two messages has one pupil to
    // name.
    test::WriteFile(root_ + QStringLiteral("/seznam.csv"),
                    "Ime;Priimek;Razred;E-po\xc5\xa1ta\nZala;Kos;5.a;zala@sola.si\n\xc4\x8crt;Novak;5.a;\n"
                    "Eva;Horvat;5.a;eva@sola.si\n");
    // One run writes both files. --ocene is the Slovenian form of --grades and puts the grade into
    // the classroom's file.
    const ProgramRun run = RunProgram({"--csv", "r.csv", "--seznam", "seznam.csv", "--moodle", "m.csv", "--ocene",
                                       "razred"},
                                      root_);
    EXPECT_EQ(run.exitCode, kExitOk) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("kvizomat-pregled: niso oddali: 1 (Eva Horvat)\n"
                                      "kvizomat-pregled: ni v izvozu za spletno učilnico: "
                                      "Črt Novak 5.a: na seznamu nima e-pošte\n"));
    const QStringList lines =
        QString::fromUtf8(test::ReadFile(root_ + QStringLiteral("/r.csv")).mid(3)).split(QStringLiteral("\r\n"));
    // The header, Črt, Zala, Eva and the empty string after the last CR LF.
    ASSERT_EQ(lines.size(), 5);
    // By name Eva would stand between Črt and Zala; her place in the last row shows that pupils
    // without a report follow those who have one.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Eva Horvat;"))) << lines[3].toStdString();
    // Nine semicolons after the class: the eight columns from the ISO date to the mistake column
    // are empty, and the last one says that she has not handed in.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(";5.a;;;;;;;;;ni oddal"))) << lines[3].toStdString();
    const QString moodle = QString::fromUtf8(test::ReadFile(root_ + QStringLiteral("/m.csv")));
    EXPECT_TRUE(moodle.startsWith(QStringLiteral("Email address,Kvizomat "))) << moodle.toStdString();
    // Zala's line follows directly on the header and ends the file, which proves that Črt, without
    // an address, has no line. All her answers were right, hence the 5.
    EXPECT_TRUE(moodle.endsWith(QStringLiteral(" (ocena)\nzala@sola.si,5\n"))) << moodle.toStdString();

    // A list that is none stops before anything is read or written.
    test::WriteFile(root_ + QStringLiteral("/prazen.txt"), "\n");
    const ProgramRun bad = RunProgram({"--csv", "s.csv", "--seznam", "prazen.txt", "razred"}, root_);
    // The arguments themselves are in order, so a list without pupils is a failed run and not a
    // usage mistake.
    EXPECT_EQ(bad.exitCode, kExitFailed);
    EXPECT_EQ(bad.err, QStringLiteral("kvizomat-pregled: prazen.txt: v seznamu ni nobenega učenca\n"));
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("/s.csv")));
}

TEST_F(CsvCommand, CopiesAreNamedAndCountedOnce)
{
    AddReport(QStringLiteral("razred/ana.pdf"), "sl_SI", {.name = "Ana Kos 5.a"});
    AddReport(QStringLiteral("razred/bor.pdf"), "sl_SI", {.name = "Bor Kos 5.a", .seed = 2});
    // Byte for byte copies. The report's own file is the one nearest the top with the shortest
    // name, so razred/ana.pdf stays and these two are named as its copies.
    QFile::copy(root_ + "/razred/ana.pdf", root_ + "/razred/ana - kopija.pdf");
    QFile::copy(root_ + "/razred/ana.pdf", root_ + "/razred/skupina/ana.pdf");
    const ProgramRun run = RunProgram({"--csv", "r.csv", "razred"}, root_);
    EXPECT_EQ(run.exitCode, kExitOk) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("razred/ana - kopija.pdf: kopija poročila »razred/ana.pdf«\n"
                                      "razred/skupina/ana.pdf: kopija poročila »razred/ana.pdf«\n"
                                      "kvizomat-pregled: kopij: 2, vsako poročilo je šteto enkrat\n"));
    const QString csv = QString::fromUtf8(test::ReadFile(root_ + "/r.csv"));
    // The header and one row each for Ana and Bor, each ending in CR LF.
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 3) << csv.toStdString();
}

// One pupil once, as the window shows at first: the latest of Špela's two
// reports (one typed without the marks), and Nejc, whose name has no class,
// in the class of his folder. Every attempt on request, each pupil's rows
// under the name the latest report writes. The last line on standard error
// says what was left out and how to have it.
TEST_F(CsvCommand, EachPupilOnceUnlessEveryAttemptIsAsked)
{
    // The three reports lie minutes apart: Spela at 8:00, Nejc at 8:10 and Špela at 8:30, so
    // spela2.pdf is the latest of its pupil.
    const QDateTime morning(QDate(2026, 3, 14), QTime(8, 0, 0));
    for (const auto& [file, name, minutes] :
         {std::tuple{"razred/spela.pdf", "Spela Kos 5b", 0}, std::tuple{"razred/spela2.pdf", "Špela Kos 5.b", 30},
          std::tuple{"razred/5a/nejc.pdf", "Nejc Kralj", 10}})
        test::WriteFile(root_ + u'/' + QString::fromUtf8(file),
                        test::MakeReportIn(QLocale(QStringLiteral("sl_SI")),
                                           {.name = name, .now = morning.addSecs(60 * minutes)})
                            .pdf);
    // Reduces the CSV to name, file and class. The byte order mark goes with the dropped header
    // line, and the empty string after the last CR LF is skipped.
    const auto rows = [this](const QString& csv) {
        QStringList out;
        for (const QString& line :
             QString::fromUtf8(test::ReadFile(root_ + u'/' + csv)).split(QStringLiteral("\r\n")).mid(1, -1))
            if (!line.isEmpty()) {
                const QStringList fields = line.split(u';');
                out << fields[0] + u'|' + fields[9] + u'|' + fields[10];
            }
        return out;
    };

    const ProgramRun latest = RunProgram({"--csv", "zadnji.csv", "razred"}, root_);
    EXPECT_EQ(latest.exitCode, kExitOk);
    // Three reports of two pupils mean that one row was left out, and that is what brings up this
    // line; the run still succeeds.
    EXPECT_EQ(latest.err, QStringLiteral("kvizomat-pregled: 2 učenca, 3 poročila; v CSV je zadnji poskus vsakega "
                                         "učenca, vse zapiše --vsi-poskusi\n"));
    EXPECT_EQ(rows(QStringLiteral("zadnji.csv")),
              (QStringList{"Nejc Kralj|razred/5a/nejc.pdf|5.a", "Špela Kos 5.b|razred/spela2.pdf|5.b"}));

    const ProgramRun all = RunProgram({"--csv", "vsi.csv", "--vsi-poskusi", "razred"}, root_);
    EXPECT_EQ(all.exitCode, kExitOk);
    // Nothing is left out now, so there is nothing to say.
    EXPECT_TRUE(all.err.isEmpty()) << all.err.toStdString();
    // spela.pdf was typed as "Spela Kos 5b", yet its row carries the spelling of the later report,
    // so that the rows of one pupil read alike.
    EXPECT_EQ(rows(QStringLiteral("vsi.csv")),
              (QStringList{"Nejc Kralj|razred/5a/nejc.pdf|5.a", "Špela Kos 5.b|razred/spela.pdf|5.b",
                           "Špela Kos 5.b|razred/spela2.pdf|5.b"}));
}

// The file column starts with the folder as it was typed, neither shortened nor made absolute.
TEST_F(CsvCommand, FolderPathsAsGiven)
{
    AddReport(QStringLiteral("razred/skupina/a.pdf"), "sl_SI", {});
    for (const QString& folder : {QStringLiteral("razred/"), QStringLiteral("./razred"), root_ + "/razred"}) {
        // The lengths differ, 7 for "razred/", 8 for "./razred" and more for the absolute path, so
        // each run gets a new file and none is refused because its CSV exists.
        const QString csvName = QStringLiteral("%1.csv").arg(folder.size());
        ASSERT_EQ(RunProgram({"--csv", csvName, folder}, root_).exitCode, kExitOk);
        const QString csv = QString::fromUtf8(test::ReadFile(root_ + u'/' + csvName));
        QString shown = folder;
        // A missing slash is added between the folder and the rest, an existing one is not
        // doubled: "./razred" gives "./razred/skupina/a.pdf".
        if (!shown.endsWith(u'/'))
            shown += u'/';
        EXPECT_TRUE(csv.contains(u';' + shown + QStringLiteral("skupina/a.pdf;"))) << csv.toStdString();
    }
}

// One readable folder does not make up for one that is not: a CSV of half the class could pass for
// the whole, so none is left.
TEST_F(CsvCommand, UnreadableFolderWritesNothing)
{
    AddReport(QStringLiteral("razred/a.pdf"), "sl_SI", {});
    const ProgramRun run = RunProgram({"--csv", "r.csv", "razred", "ni-te-mape"}, root_);
    EXPECT_EQ(run.exitCode, kExitFailed);
    EXPECT_TRUE(run.err.contains(QStringLiteral("mape »ni-te-mape« ni mogoče prebrati"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("/r.csv")));
}

TEST_F(CsvCommand, HelpVersionAndMisuseNeedNoDisplay)
{
    // Slovenian under a Slovenian locale (read before any Qt object is
    // made, so that the locale need not be installed).
    const QString slovenianLocale = QStringLiteral("sl_SI.UTF-8");
    // RunProgram takes the display away, so each run in this test also shows that these options
    // work without one.
    const ProgramRun help = RunProgram({"--help"}, root_, slovenianLocale);
    EXPECT_EQ(help.exitCode, kExitOk);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--csv DATOTEKA"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("[MAPA...]")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("--vsi-poskusi"))) << help.out.toStdString();
    // The English help, under any other locale and under C, where an
    // administrator's terminal often is, is English throughout.
    for (const QString& locale : {QStringLiteral("en_US.UTF-8"), QStringLiteral("C.UTF-8"), QStringLiteral("POSIX")}) {
        SCOPED_TRACE(locale.toStdString());
        const ProgramRun english = RunProgram({"--help"}, root_, locale);
        EXPECT_TRUE(english.out.contains(QStringLiteral("--csv FILE"))) << english.out.toStdString();
        EXPECT_TRUE(english.out.contains(QStringLiteral("[FOLDER...]"))) << english.out.toStdString();
        EXPECT_TRUE(english.out.contains(QStringLiteral("--all-attempts"))) << english.out.toStdString();
        // Looks for Slovenian words left in the English text; "poročil" is a stem that also finds
        // poročilo and poročila.
        for (const char* slovenian : {"MAPA", "DATOTEKA", "poročil"})
            EXPECT_FALSE(english.out.contains(QString::fromUtf8(slovenian))) << slovenian;
    }
    // --csv stands last, so no argument is left to be its value. This is found while parsing,
    // before razred is looked at.
    const ProgramRun noValue = RunProgram({"razred", "--csv"}, root_, slovenianLocale);
    EXPECT_EQ(noValue.exitCode, kExitUsage);
    EXPECT_EQ(noValue.err, QStringLiteral("kvizomat-pregled: možnosti »--csv« manjka vrednost; možnosti izpiše "
                                          "»kvizomat-pregled --help«.\n"));
    const ProgramRun version = RunProgram({"--version"}, root_);
    EXPECT_EQ(version.exitCode, kExitOk);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("kvizomat-pregled ")));
    // A usage mistake just because RunProgram points the settings to a folder that does not exist;
    // with a drop folder set, the same arguments would read it.
    const ProgramRun misuse = RunProgram({"--csv", "r.csv"}, root_);
    EXPECT_EQ(misuse.exitCode, kExitUsage);
    EXPECT_TRUE(misuse.err.contains(QStringLiteral("--help")));
}

// --csv without a folder reads the school's drop folder, every class of it,
// as the window does; without a drop folder it says what is missing.
TEST_F(CsvCommand, WithoutAFolderReadsTheSchoolsDropFolder)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the school's file is in %ProgramData% there, which XDG_CONFIG_DIRS does not move";
#endif
    // Two classes below one drop folder. Both names must turn up in the CSV, which shows that the
    // class part of the path is not limited to one class.
    AddReport(QStringLiteral("oddaja/5.a/ana.pdf"), "sl_SI", {.name = "Ana Kos 5.a"});
    AddReport(QStringLiteral("oddaja/5.b/bor.pdf"), "sl_SI", {.name = "Bor Zupan 5.b"});
    // The path is written in the encoding of file names, and {razred} marks where the class stands
    // in it; reading starts at the folder before it, oddaja.
    test::WriteFile(root_ + QStringLiteral("/xdg/kvizomat/kvizomat.conf"),
                    "[saving]\nfolder=" + QFile::encodeName(root_) + "/oddaja/{razred}\n");
    const ProgramRun run = RunProgram({"--csv", "r.csv"}, root_, QStringLiteral("C.UTF-8"),
                                      root_ + QStringLiteral("/xdg"));
    EXPECT_EQ(run.exitCode, kExitOk) << run.err.toStdString();
    // Each pupil has one report, so there is no line about attempts left out either.
    EXPECT_EQ(run.err, QString());
    const QString csv = QString::fromUtf8(test::ReadFile(root_ + QStringLiteral("/r.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Ana Kos 5.a;"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Bor Zupan 5.b;"))) << csv.toStdString();

    // Replaces the settings with a file that sets a scale and no folder: a school file that is
    // found does not by itself provide a drop folder.
    test::WriteFile(root_ + QStringLiteral("/xdg/kvizomat/kvizomat.conf"), "[grading]\nscale=45,60,78,91\n");
    const ProgramRun none = RunProgram({"--csv", "s.csv"}, root_, QStringLiteral("C.UTF-8"),
                                       root_ + QStringLiteral("/xdg"));
    EXPECT_EQ(none.exitCode, kExitUsage);
    // The message names the settings file, where the missing folder could be set.
    EXPECT_TRUE(none.err.contains(QStringLiteral("kvizomat.conf"))) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root_ + QStringLiteral("/s.csv")));
}

}  // namespace
}  // namespace kvizomat::teacher
