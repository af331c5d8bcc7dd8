// SPDX-License-Identifier: GPL-3.0-or-later
// The school's own settings: its grading scale and the folder the pupils'
// reports are saved into, set once by whoever administers the computers.
//
// They live in one system-wide file that a pupil cannot write:
// kvizomat/kvizomat.conf in the first folder of XDG_CONFIG_DIRS that has it
// (/etc/xdg when unset) on Linux, %ProgramData%\kvizomat\kvizomat.ini on
// Windows. A pupil's own settings are never read. The keys, declared once in
// SchoolSettingsKeys.cpp, are fixed so that a school's file keeps working:
//
//     [grading]
//     scale=45,64,78,90
//     [saving]
//     folder=/srv/kvizomat/{razred}
//     only_there=false
//
// Read once at start-up into a plain value; a bad value never stops a pupil:
// that key keeps its default and the fault is named.
#pragma once

#include "CommandLine.h"
#include "SchoolSettingsKinds.h"
#include "report/Grade.h"
#include "files/SaveFolder.h"

#include <QString>
#include <QTextStream>

#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace kvizomat {

// One field a key of SchoolSettingsKeys.cpp, which also gives its default.
struct SchoolSettings {
    // The default is the program's own scale; scaleSet tells whether the
    // school set one (the class overview then marks reports graded otherwise).
    GradingScale scale;
    bool scaleSet = false;
    // Where the save dialog opens; empty when the school set no folder. May
    // hold kClassPlaceholder, filled with the pupil's class.
    QString folder;
    // Only the folder: the pupil confirms the name and cannot go elsewhere.
    bool onlyThere = false;
};

struct SchoolSettingsReading {
    SchoolSettings settings;
    QString file;                         // the file read (or looked for)
    bool found = false;                   // the file exists
    bool unreadable = false;              // it exists but could not be read: the pupil is told
    std::vector<TwoLanguageText> faults;  // one a fault, without the program's name
    QStringList given;                    // the keys whose value in force the file gave ("grading/scale")
};

// Where the file is looked for, in order (SchoolSettingsPosix.cpp,
// SchoolSettingsWindows.cpp).
QStringList SchoolSettingsCandidates();
// The file the settings are read from: the first of those that exists, else
// the first.
QString SchoolSettingsFile();
// What is wrong with the file itself rather than its values, as the system
// tells it; run by the administrator on Linux, a file other accounts cannot
// read.
std::vector<TwoLanguageText> SchoolSettingsFileFaults(const QString& file);

// What the pupil's window says once when the school's file exists but
// cannot be read.
inline constexpr char16_t kUnreadableSchoolSettings[] = u"Nastavitev šole ni mogoče prebrati. Povej učitelju.";
// Reads the settings in force.
SchoolSettingsReading ReadSchoolSettings();
// Reads them from that file (an INI file of Qt's format).
SchoolSettingsReading ReadSchoolSettings(const QString& file);

// The checks --check-settings adds to reading: the folder's part before
// "{razred}" must exist and be a folder, answered within `wait` as saving
// waits for it.
void CheckSchoolFolder(SchoolSettingsReading& reading, std::chrono::milliseconds wait);

// The text with each control character written as an escape ("\x1B"), so
// that a file's bytes never reach the terminal raw.
QString PrintableText(const QString& text);

// Writes each fault on its own line, "<command>: <fault>".
void WriteSettingsFaults(const SchoolSettingsReading& reading, const QString& command, HelpLanguage language,
                         QTextStream& err);
// --check-settings: the settings in force, where they came from and every
// fault. Returns the exit status: 0 without a fault, 1 with one.
int PrintSchoolSettings(const SchoolSettingsReading& reading, HelpLanguage language, QTextStream& out);

}  // namespace kvizomat
