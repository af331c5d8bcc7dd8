// SPDX-License-Identifier: GPL-3.0-or-later
// The shared command line: what each kind of argument list does, what lands
// on which stream, and which language the locale variables choose.
#include "CommandLine.h"
#include "KvizomatVersion.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace kvizomat {
namespace {

// Feeds made-up argument lists to a ProgramCommandLine and compares the exit code and the text on
// each stream with what is expected. Sample builds the command line, Process runs it with
// string-backed streams, and an Outcome carries the three results back. An empty exitCode means
// the program goes on, while a number is the code it ends with. The locale test needs none of
// this: it hands HelpLanguageFromEnvironment a lookup over a map in place of the real environment.
struct Outcome {
    std::optional<int> exitCode;
    QString out;
    QString err;
};

ProgramCommandLine Sample()
{
    return ProgramCommandLine(QStringLiteral("primer"),
                              {QStringLiteral("Poskusni program."), QStringLiteral("A test program.")},
                              {QStringLiteral("Opombe."), QStringLiteral("Notes.")});
}

// The command line comes in by reference, so a caller can add options first and read its parser
// afterwards.
Outcome Process(ProgramCommandLine& commandLine, QStringList arguments, HelpLanguage language = HelpLanguage::Slovenian)
{
    Outcome run;
    // A QTextStream over a string appends to it directly, so run holds the whole text before the
    // streams are destroyed.
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    // An argument list starts with the program's own path. The cases leave it out and get it here:
    // {"-h"} reaches process as {"/usr/bin/primer", "-h"}.
    arguments.prepend(QStringLiteral("/usr/bin/primer"));
    run.exitCode = commandLine.process(arguments, language, out, err);
    return run;
}

TEST(CommandLineTest, EachArgumentListEndsOrGoesOnAsItShould)
{
    struct Case {
        QStringList arguments;
        std::optional<int> exitCode;
        QString outStart;  // empty: nothing on stdout
        QString errLine;   // empty: nothing on stderr; else the line's start
    };
    const QString version = QStringLiteral("primer ") + QString::fromLatin1(kProgramVersion) + QLatin1Char('\n');
    // Three results occur: no exit code when the program goes on, 0 after help or version, 2 for a
    // mistake. No row expects text on both streams.
    const Case cases[] = {
        {{}, std::nullopt, {}, {}},
        {{"--help"}, 0, "Uporaba: primer [možnosti]\n", {}},
        {{"-h"}, 0, "Uporaba: primer [možnosti]\n", {}},
        {{"-help"}, 0, "Uporaba: primer [možnosti]\n", {}},
        {{"--version"}, 0, version, {}},
        {{"-v"}, 0, version, {}},
        // An unknown option is refused even beside --help.
        {{"--help", "--bogus"}, 2, {}, "primer: neznana možnost »--bogus«"},
        {{"--bogus"}, 2, {}, "primer: neznana možnost »--bogus«"},
        {{"-q"}, 2, {}, "primer: neznana možnost »-q«"},
        {{"porocilo.pdf"}, 2, {}, "primer: odvečen argument »porocilo.pdf«"},
        {{"--", "--help"}, 2, {}, "primer: odvečen argument »--help«"},
        // Qt's own options are the application's business.
        {{"-platform", "offscreen"}, std::nullopt, {}, {}},
        {{"-style=Fusion", "-reverse"}, std::nullopt, {}, {}},
        // A missing value is said in the line's own language, not in Qt's English.
        {{"-platform"}, 2, {}, "primer: možnosti »-platform« manjka vrednost;"},
        {{"--help=da"}, 2, {}, "primer: napačna ukazna vrstica;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A new command line for each row, so nothing parsed in one row can reach the next.
        ProgramCommandLine commandLine = Sample();
        const Outcome run = Process(commandLine, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Every text starts with the empty string, so startsWith would pass whatever was printed.
        // An empty expectation therefore needs its own exact check.
        if (c.outStart.isEmpty())
            EXPECT_EQ(run.out, QString());
        else
            EXPECT_TRUE(run.out.startsWith(c.outStart)) << run.out.toStdString();
        if (c.errLine.isEmpty()) {
            EXPECT_EQ(run.err, QString());
        } else {
            EXPECT_TRUE(run.err.startsWith(c.errLine)) << run.err.toStdString();
            // The start alone would let more lines follow. One line break, together with the
            // ending checked next, pins the message to a single line that closes with the hint.
            EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << "one line: " << run.err.toStdString();
            EXPECT_TRUE(run.err.endsWith(QStringLiteral("možnosti izpiše »primer --help«.\n")))
                << run.err.toStdString();
        }
    }
}

TEST(CommandLineTest, HelpListsEveryShownOptionInTheChosenLanguage)
{
    ProgramCommandLine commandLine = Sample();
    // The option's own description stays empty: the help takes its texts from the two pairs,
    // Slovenian first, English second.
    commandLine.addOption(QCommandLineOption(QStringLiteral("csv"), QString(), QStringLiteral("DATOTEKA")),
                          {QStringLiteral("zapiše tabelo"), QStringLiteral("writes the table")},
                          {QStringLiteral("DATOTEKA"), QStringLiteral("FILE")});
    commandLine.addArguments({QStringLiteral("MAPA..."), QStringLiteral("FOLDER...")},
                             {QStringLiteral("mape s poročili"), QStringLiteral("report folders")});

    // The descriptions start two blanks after the longest entry. Here that is "--csv DATOTEKA"
    // with 14 characters, so "-h, --help" with 10 is followed by 6 blanks.
    EXPECT_EQ(commandLine.helpText(HelpLanguage::Slovenian),
              QStringLiteral("Uporaba: primer [možnosti] MAPA...\n"
                             "Poskusni program.\n"
                             "\n"
                             "Možnosti:\n"
                             "  -h, --help      izpiše to pomoč in konča\n"
                             "  -v, --version   izpiše različico programa in konča\n"
                             "  --csv DATOTEKA  zapiše tabelo\n"
                             "  MAPA...         mape s poročili\n"
                             "\n"
                             "Opombe.\n"))
        << commandLine.helpText(HelpLanguage::Slovenian).toStdString();
    const QString english = commandLine.helpText(HelpLanguage::English);
    // Each language whole: no Slovenian value names in the English help.
    EXPECT_TRUE(english.startsWith(QStringLiteral("Usage: primer [options] FOLDER...\nA test program.\n")));
    // The column is narrower than in Slovenian: "-v, --version" with 13 characters is now the
    // longest entry, which leaves 5 blanks after "--csv FILE".
    EXPECT_TRUE(english.contains(QStringLiteral("  --csv FILE     writes the table\n"))) << english.toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("  FOLDER...      report folders\n"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("MAPA"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("DATOTEKA"))) << english.toStdString();
    EXPECT_FALSE(english.contains(QStringLiteral("platform"))) << "Qt's options stay out of the help";

    // A program that takes arguments gets them, and its own option's value.
    const Outcome run = Process(commandLine, {"--csv", "razred.csv", "a", "b"});
    // Loose arguments are accepted because addArguments declared them; the first test's command
    // line, without that call, ends with 2 on "porocilo.pdf".
    EXPECT_EQ(run.exitCode, std::nullopt);
    EXPECT_EQ(commandLine.parser().value(QStringLiteral("csv")), QStringLiteral("razred.csv"));
    EXPECT_EQ(commandLine.parser().positionalArguments(), (QStringList{"a", "b"}));

    // Mistakes in English too.
    ProgramCommandLine plain = Sample();
    const Outcome englishError = Process(plain, {"--bogus"}, HelpLanguage::English);
    EXPECT_EQ(englishError.err,
              QStringLiteral("primer: unknown option '--bogus'; 'primer --help' lists the options.\n"));
    // The same command line is used a second time. The value "razred.csv" from the earlier run
    // must not fill in for the one missing here.
    const Outcome noValue = Process(commandLine, {"a", "--csv"}, HelpLanguage::English);
    EXPECT_EQ(noValue.exitCode, 2);
    EXPECT_EQ(noValue.err,
              QStringLiteral("primer: option '--csv' needs a value; 'primer --help' lists the options.\n"));
}

TEST(CommandLineTest, TheLocaleVariablesChooseTheLanguage)
{
    using Env = std::map<std::string, QByteArray>;
    struct Case {
        const char* what;
        Env env;
        HelpLanguage expected;
    };
    const auto sl = HelpLanguage::Slovenian;
    const auto en = HelpLanguage::English;
    // LC_ALL goes before LC_MESSAGES or LANG, and LC_MESSAGES before LANG. LANGUAGE then overrides
    // that locale with its first entry, unless the locale is C or POSIX: en_US with "sl:en" gives
    // Slovenian, POSIX with "sl" stays English.
    const Case cases[] = {
        {"nothing set", {}, en},
        {"C locale", {{"LANG", "C.UTF-8"}}, en},
        {"C locale over a Slovenian LANG", {{"LC_ALL", "C"}, {"LANG", "sl_SI.UTF-8"}}, en},
        {"POSIX ignores LANGUAGE", {{"LC_ALL", "POSIX"}, {"LANGUAGE", "sl"}}, en},
        {"Slovenian", {{"LANG", "sl_SI.UTF-8"}}, sl},
        {"English", {{"LANG", "en_GB.UTF-8"}}, en},
        {"German", {{"LANG", "de_DE@euro"}}, en},
        {"LC_ALL over LANG", {{"LC_ALL", "sl_SI.UTF-8"}, {"LANG", "en_US.UTF-8"}}, sl},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "sl_SI.UTF-8"}}, en},
        {"LANGUAGE's first choice", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "sl:en"}}, sl},
        {"LANGUAGE over a Slovenian locale", {{"LANG", "sl_SI.UTF-8"}, {"LANGUAGE", "en_US:sl"}}, en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reads the row's map only, so the locale of the machine running the tests has no
        // influence. A variable that is not in the map comes back as an empty QByteArray.
        const auto getenv = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? QByteArray() : it->second;
        };
        EXPECT_EQ(HelpLanguageFromEnvironment(getenv), c.expected);
    }
}

}  // namespace
}  // namespace kvizomat
