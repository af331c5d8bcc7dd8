// SPDX-License-Identifier: GPL-3.0-or-later
// The school's settings as the Windows installers write them: the grading
// scale, the drop folder and "save only there", given on the installer's
// silent command line (NSIS options, MSI properties) and written into the
// machine-wide settings file, Qt's system-scope INI (on Windows
// %ProgramData%\kvizomat\kvizomat.ini, SchoolSettings.h). The installers run
// kvizomat-nastavitve.exe for it, so that the file is written by the same
// library that reads it, with its escaping (a UNC path's backslashes) and in
// UTF-8 (a share named "Šola"); the program itself only reads the file.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>

namespace kvizomat::installer {

// What an installer was given, by the key's installers' name
// (SchoolSettingsKeys.cpp: "LESTVICA" for "45,60,78,91", "MAPA" for
// "\\streznik\kvizomat\{razred}", "SAMO_TAM" for "1", "ne", ...); a value
// not given (or given empty, as an MSI property that is not set) is absent.
struct SchoolValues {
    std::map<QString, QString> given;

    bool Empty() const { return given.empty(); }
};

// What the installer asks for: write the given values, or remove the file
// (a real uninstall; an upgrade keeps it).
struct Request {
    enum class Action { Write, Remove } action = Action::Write;
    SchoolValues values;
};

// The arguments after the program's own path in the raw command line the
// installers build: --name="value" or --name=value. A quoted value runs to
// the next quote. Windows' usual rule would read a backslash before the
// closing quote as an escaped quote, and a folder may well end in one; a
// Windows path never holds a quote.
QStringList SplitInstallerArguments(QStringView arguments);

// The whole raw command line without the program's path (quoted or not).
QStringView WithoutProgram(QStringView commandLine);

// Each key's option (--lestvica=, --mapa=, --samo-tam=: any of them) or
// --odstrani; the error names the first argument it does not know.
struct ParsedRequest {
    std::optional<Request> request;
    QString error;
};
ParsedRequest ParseRequest(const QStringList& arguments);

struct Outcome {
    bool ok = true;
    QString error;  // Slovenian, names the file
};

// Replaces the file with exactly the given values, each as its kind writes
// it (the scale as a list, the folder as given, "save only there" as true or
// false when it is one of the words for them, otherwise as given), owned by the Administrators (an
// account that cannot give it to them fails: the program would not trust
// the file), then reads it as the program does: a
// value the program would refuse removes the file again and fails with the
// program's own words, so that a mistyped scale stops the installation
// instead of every pupil being graded by the default. No values leave the
// file as it is.
Outcome WriteSchoolSettings(const QString& file, const SchoolValues& values);

// Removes the file, and its folder when nothing else is in it. A file that
// is not there is no error.
Outcome RemoveSchoolSettings(const QString& file);

}  // namespace kvizomat::installer
