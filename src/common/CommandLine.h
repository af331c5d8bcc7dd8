// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of a Kvizomat program, read before any application object
// exists, so that --help and --version work without a display. Each program
// describes itself and its own options; the shared part adds --help and
// --version, lets Qt's own options (-platform, -style, ...) through to the
// application, and turns anything else away with one line on standard error.
//
// In a program's main(), before the QApplication (link kvizomat_common):
//
//     kvizomat::ProgramCommandLine commandLine(QStringLiteral("kvizomat-..."),
//                                              {slovenianSummary, englishSummary});
//     commandLine.addOption(QCommandLineOption(QStringLiteral("csv"), {}, QStringLiteral("FILE")),
//                           {QStringLiteral("..."), QStringLiteral("...")});
//     commandLine.addArguments({QStringLiteral("MAPA..."), QStringLiteral("FOLDER...")}, {..., ...});
//     if (const std::optional<int> exitCode = commandLine.process(argc, argv))
//         return *exitCode;
//     ... commandLine.parser().value(QStringLiteral("csv")), .positionalArguments()
//
// The version printed is kProgramVersion from the generated KvizomatVersion.h.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>
#include <vector>

namespace kvizomat {

// The programs speak Slovenian; their command line speaks it under a
// Slovenian locale and English under any other.
enum class HelpLanguage { Slovenian, English };

// A text in both languages.
struct TwoLanguageText {
    QString slovenian;
    QString english;

    const QString& in(HelpLanguage language) const { return language == HelpLanguage::English ? english : slovenian; }
};

// Picks the language from the locale variables the way gettext does: LANGUAGE
// (unless the locale is C), then LC_ALL, LC_MESSAGES, LANG. Slovenian only
// where they name it; an unset, C or POSIX locale is English, as a terminal
// an administrator types into often is. On Windows, without any of them, the
// language Windows is shown in decides.
HelpLanguage HelpLanguageFromEnvironment(const std::function<QByteArray(const char*)>& getenv);
HelpLanguage HelpLanguageFromEnvironment();

// The programs are window programs on Windows and start without a console.
// Started with arguments from one (Command Prompt, PowerShell), they write
// their help, version and refusals there, in UTF-8; a stream the caller
// redirected to a file or a pipe stays where it goes. process(argc, argv)
// calls it; a program that reads its command line otherwise calls it before
// it writes anything. Elsewhere it does nothing.
void UseTheParentConsole();

class ProgramCommandLine {
public:
    // command: the program's file name ("kvizomat"); summary: one line on
    // what it does; notes: paragraphs after the options (may be empty).
    ProgramCommandLine(QString command, TwoLanguageText summary, TwoLanguageText notes = {});

    // A program's own option, shown in the help. An option that takes a value
    // names it in both languages ({"DATOTEKA", "FILE"}); otherwise its own
    // value name is shown in both.
    void addOption(const QCommandLineOption& option, const TwoLanguageText& description,
                   const TwoLanguageText& valueName = {});
    // Positional arguments the program takes; without this call any is refused.
    void addArguments(const TwoLanguageText& syntax, const TwoLanguageText& description);

    // Reads the arguments (the first is the program's path). Returns the exit
    // code when the program must end now (after --help or --version: 0, after
    // a mistake: 2), or nothing when it should go on.
    std::optional<int> process(const QStringList& arguments, HelpLanguage language, QTextStream& out, QTextStream& err);
    // The same with the process's own arguments, language and streams.
    std::optional<int> process(int argc, char** argv);

    // For the program's own options after process().
    const QCommandLineParser& parser() const { return parser_; }

    QString helpText(HelpLanguage language) const;
    QString versionText(HelpLanguage language) const;

private:
    struct Shown {
        QStringList names;
        TwoLanguageText valueName;
        TwoLanguageText description;
    };

    QString command_;
    TwoLanguageText summary_;
    TwoLanguageText notes_;
    QCommandLineParser parser_;
    std::vector<Shown> shown_;
    std::optional<std::pair<TwoLanguageText, TwoLanguageText>> arguments_;

    // The option written last on the command line without the value it needs.
    QString optionMissingValue(const QStringList& arguments) const;
};

// Arguments as Qt reads them from main().
QStringList ArgumentsFrom(int argc, char** argv);

}  // namespace kvizomat
