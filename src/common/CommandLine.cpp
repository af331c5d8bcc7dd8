// SPDX-License-Identifier: GPL-3.0-or-later
// The shared command line: help and version texts in Slovenian or English,
// Qt's own options passed through, everything unknown refused. The console
// and the language Windows shows are in CommandLineWindows.cpp.
#include "CommandLine.h"

#include "KvizomatVersion.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

#include <cstdio>

namespace kvizomat {

namespace {

// Options QGuiApplication and QApplication take out of the arguments
// themselves; they must reach the application, not be refused here.
const char* const kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger",
};
// These take no value, and the parser has to know that: after "-reverse" the next argument stays a
// positional argument or an option of its own, whereas after a name from the table above it is
// taken as the value.
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// "sl_SI.UTF-8" -> "sl"; "C.UTF-8" -> "C".
QByteArray LanguagePart(const QByteArray& locale)
{
    qsizetype end = 0;
    // Stops at whichever separator comes first; a name without one, such as "sl", comes back
    // whole, and an empty name stays empty.
    while (end < locale.size() && locale[end] != '_' && locale[end] != '.' && locale[end] != '@')
        ++end;
    return locale.left(end);
}

// An empty name counts as C, so a process with none of the locale variables set gets English.
bool IsCLocale(const QByteArray& language)
{
    return language.isEmpty() || language == "C" || language == "POSIX";
}

}  // namespace

HelpLanguage HelpLanguageFromEnvironment(const std::function<QByteArray(const char*)>& getenv)
{
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = getenv(name);
        // A variable that is set but empty counts as unset: with LC_ALL="" and LANG="sl_SI.UTF-8"
        // the search goes on to LANG. If all three are empty, locale ends up empty too.
        if (!locale.isEmpty())
            break;
    }
    // A terminal under C or POSIX is where an administrator, who may not read
    // Slovenian, types --help; gettext ignores LANGUAGE there, and so do we.
    const QByteArray localeLanguage = LanguagePart(locale);
    // Has to come before LANGUAGE is read: LANG=C with LANGUAGE=sl gives English.
    if (IsCLocale(localeLanguage))
        return HelpLanguage::English;

    // LANGUAGE is a list of preferences; the first one decides.
    QByteArray language = LanguagePart(getenv("LANGUAGE").split(':').constFirst());
    // LANGUAGE is unset or its first entry is empty, as in ":en", so the locale decides. Splitting
    // an empty value still yields one empty entry, which is why constFirst() above always has
    // something to return. With LANG=sl_SI.UTF-8, LANGUAGE=en:sl gives English and an unset
    // LANGUAGE gives Slovenian.
    if (language.isEmpty())
        language = localeLanguage;
    return language == "sl" ? HelpLanguage::Slovenian : HelpLanguage::English;
}

// Keeps argv[0], because the parser skips the first entry as the program's name and
// optionMissingValue() counts on it being there.
QStringList ArgumentsFrom(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

ProgramCommandLine::ProgramCommandLine(QString command, TwoLanguageText summary, TwoLanguageText notes)
    : command_(std::move(command)),
      summary_(std::move(summary)),
      notes_(std::move(notes))
{
    // "-platform xcb" as Qt writes it, not as the five short options -p -l -a ...
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are registered like a program's own options, so the parser merely records
    // them and process() prints the text in the chosen language. Being added here, they head the
    // option list in the help.
    addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
              {QStringLiteral("izpiše to pomoč in konča"), QStringLiteral("print this help and exit")});
    addOption(QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")}),
              {QStringLiteral("izpiše različico programa in konča"),
               QStringLiteral("print the program's version and exit")});
    for (const char* name : kQtOptionsWithValue) {
        // The non-empty value name is what makes the parser take the next argument: in "-platform
        // xcb", "xcb" becomes the value instead of a positional argument that process() might
        // refuse. These options go straight to parser_ and not into shown_, so helpText() leaves
        // them out.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(option);
    }
}

void ProgramCommandLine::addOption(const QCommandLineOption& option, const TwoLanguageText& description,
                                   const TwoLanguageText& valueName)
{
    parser_.addOption(option);
    // A flag has an empty value name in the option itself, so the stored pair is empty as well;
    // helpText() and optionMissingValue() tell flags from options with a value by that. Only the
    // Slovenian name is tested, so a caller that names the value must fill in both languages.
    shown_.push_back(
        {option.names(),
         valueName.slovenian.isEmpty() ? TwoLanguageText{option.valueName(), option.valueName()} : valueName,
         description});
}

void ProgramCommandLine::addArguments(const TwoLanguageText& syntax, const TwoLanguageText& description)
{
    // Holds one description: a second call replaces the first. Once it is set, process() accepts
    // any number of positional arguments, none included, and the program checks the count itself.
    arguments_.emplace(syntax, description);
}

// Works out which option failed after the parser has refused the line. An option that takes a
// value consumes whatever argument follows it, so only the last one on the line can be left
// without. Returns it as typed, dashes included, or an empty string if that is not the mistake.
QString ProgramCommandLine::optionMissingValue(const QStringList& arguments) const
{
    if (arguments.size() < 2)
        return {};
    const QString& last = arguments.constLast();
    // "--csv=x" carries its value after the equals sign, so it cannot be the option that lacks
    // one.
    if (!last.startsWith(u'-') || last.contains(u'='))
        return {};
    QString name = last;
    // Option names are stored without dashes; removing them all makes "-csv" and "--csv" match the
    // same entry.
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    for (const Shown& option : shown_)
        if (!option.valueName.slovenian.isEmpty() && option.names.contains(name))
            return last;
    // Qt's options are not in shown_, so their table is searched separately.
    for (const char* qtOption : kQtOptionsWithValue)
        if (name == QLatin1String(qtOption))
            return last;
    return {};
}

QString ProgramCommandLine::helpText(HelpLanguage language) const
{
    const bool sl = language == HelpLanguage::Slovenian;
    QString usage = (sl ? QStringLiteral("Uporaba: ") : QStringLiteral("Usage: ")) + command_
                    + (sl ? QStringLiteral(" [možnosti]") : QStringLiteral(" [options]"));
    if (arguments_)
        usage += QLatin1Char(' ') + arguments_->first.in(language);

    // Option names in a column, descriptions after the longest.
    std::vector<std::pair<QString, QString>> rows;
    for (const Shown& option : shown_) {
        QStringList names;
        // Gives "-h, --help" for the names h and help: one dash before a single letter, two before
        // a word.
        for (const QString& name : option.names)
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName.in(language).isEmpty())
            left += QLatin1Char(' ') + option.valueName.in(language);
        rows.emplace_back(left, option.description.in(language));
    }
    if (arguments_)
        rows.emplace_back(arguments_->first.in(language), arguments_->second.in(language));
    // The longest left column sets the width, and two spaces are added to it. If "-v, --version"
    // (13 characters) is the longest, each entry is padded to 15, so "-h, --help" (10) is followed
    // by five spaces.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());

    QString text = usage + QLatin1Char('\n') + summary_.in(language) + QStringLiteral("\n\n")
                   + (sl ? QStringLiteral("Možnosti:\n") : QStringLiteral("Options:\n"));
    for (const auto& [left, description] : rows)
        text += QStringLiteral("  ") + left.leftJustified(width + 2) + description + QLatin1Char('\n');
    if (!notes_.in(language).isEmpty())
        text += QLatin1Char('\n') + notes_.in(language) + QLatin1Char('\n');
    return text;
}

QString ProgramCommandLine::versionText(HelpLanguage language) const
{
    return command_ + QLatin1Char(' ') + QString::fromLatin1(kProgramVersion) + QLatin1Char('\n')
           + (language == HelpLanguage::Slovenian
                  ? QStringLiteral("Licenca GPL različice 3 ali novejše: <https://gnu.org/licenses/gpl.html>.\n"
                                   "To je prosto programje: lahko ga spreminjate in razširjate.\n"
                                   "Program je brez vsakršnega jamstva, kolikor to dovoljuje zakon.\n")
                  : QStringLiteral("License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                                   "This is free software: you are free to change and redistribute it.\n"
                                   "There is NO WARRANTY, to the extent permitted by law.\n"));
}

std::optional<int> ProgramCommandLine::process(const QStringList& arguments, HelpLanguage language, QTextStream& out,
                                               QTextStream& err)
{
    const bool sl = language == HelpLanguage::Slovenian;
    const QString seeHelp = sl ? QStringLiteral("; možnosti izpiše »%1 --help«.").arg(command_)
                               : QStringLiteral("; '%1 --help' lists the options.").arg(command_);
    // parse() only reports failure, while QCommandLineParser::process() would print its own
    // message and end the program. A refused line ends here even if it also contains --help.
    if (!parser_.parse(arguments)) {
        const QStringList unknown = parser_.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.constFirst();
            // The parser returns unknown names without their dashes, so they are put back by
            // length: "-foo" is reported as "--foo".
            const QString written = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            err << command_
                << (sl ? QStringLiteral(": neznana možnost »%1«").arg(written)
                       : QStringLiteral(": unknown option '%1'").arg(written))
                << seeHelp << Qt::endl;
        } else if (const QString option = optionMissingValue(arguments); !option.isEmpty()) {
            // A missing value is the only other mistake the parser knows; its
            // own text is English whatever the language, so it is said here.
            err << command_
                << (sl ? QStringLiteral(": možnosti »%1« manjka vrednost").arg(option)
                       : QStringLiteral(": option '%1' needs a value").arg(option))
                << seeHelp << Qt::endl;
        } else {
            // Reached when a flag is given a value, as in "--help=1": the name is known, and the
            // equals sign makes optionMissingValue() return an empty string.
            err << command_
                << (sl ? QStringLiteral(": napačna ukazna vrstica") : QStringLiteral(": invalid command line"))
                << seeHelp << Qt::endl;
        }
        return 2;
    }
    // Help is tested before version and before the positional arguments, so "--help --version"
    // prints the help, and "--help extra" does too, with exit code 0.
    if (parser_.isSet(QStringLiteral("help"))) {
        out << helpText(language) << Qt::flush;
        return 0;
    }
    if (parser_.isSet(QStringLiteral("version"))) {
        out << versionText(language) << Qt::flush;
        return 0;
    }
    if (!arguments_ && !parser_.positionalArguments().isEmpty()) {
        err << command_
            << (sl ? QStringLiteral(": odvečen argument »%1«").arg(parser_.positionalArguments().constFirst())
                   : QStringLiteral(": unexpected argument '%1'").arg(parser_.positionalArguments().constFirst()))
            << seeHelp << Qt::endl;
        return 2;
    }
    // Qt's own options have only been checked so far; the arguments are unchanged, and the
    // application object still finds those options in argv.
    return std::nullopt;
}

std::optional<int> ProgramCommandLine::process(int argc, char** argv)
{
    // With no arguments there is nothing to refuse or print, so the console is left alone. The
    // call comes before the streams are created and used.
    if (argc > 1)
        UseTheParentConsole();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return process(ArgumentsFrom(argc, argv), HelpLanguageFromEnvironment(), out, err);
}

}  // namespace kvizomat
