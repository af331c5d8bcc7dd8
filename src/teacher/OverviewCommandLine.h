// SPDX-License-Identifier: GPL-3.0-or-later
// The class overview's command line: the shared --help and --version, and
// --csv FILE [FOLDER...], which writes the CSV without a window, each pupil's
// latest attempt or, with --vsi-poskusi, every attempt; --seznam names who
// has not handed in, --moodle writes the grades for the online classroom.
#pragma once

#include "CommandLine.h"  // shared by every Kvizomat program
#include "SchoolSettings.h"
#include "report/Grade.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kvizomat::teacher {

struct Invocation {
    enum class Mode { Window, Csv, Exit } mode = Mode::Window;
    int exitCode = 0;  // for Mode::Exit
    QString csvFile;
    QStringList folders;
    bool allAttempts = false;   // --vsi-poskusi: every attempt, not each pupil's latest
    QString classListFile;      // --seznam: who should hand in
    QString moodleFile;         // --moodle: grades for the online classroom
    bool moodleGrades = false;  // --ocene: the grade there, not the percentage
    // The school's grading scale, from its settings; nullopt where it set
    // none. Reports graded under another are marked in the CSV.
    std::optional<GradingScale> schoolScale;
};

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a folder could not be read or the CSV not written
constexpr int kExitUsage = 2;

// Reads the arguments (the first is the program's path); help, version and
// mistakes are written at once and give Mode::Exit.
Invocation ParseArguments(const QStringList& arguments, HelpLanguage language, QTextStream& out, QTextStream& err);

// What the school's settings add to the command line, the same for the
// window and --csv: the school's scale, and where no folder is named, the
// whole of the school's drop folder. --csv with neither a folder nor a drop
// folder is a mistake that says what is missing (Mode::Exit).
void TakeSchoolSettings(Invocation& invocation, const SchoolSettingsReading& school, HelpLanguage language,
                        QTextStream& err);

// "CSV ni bil shranjen v »%1«: %2": a refused export, with its path and reason.
QString CsvNotSavedText();

// --csv and --moodle: finds and reads the reports, lists skipped files on
// err, writes the CSV and the grades. Returns the exit code.
int WriteClassCsv(const Invocation& invocation, QTextStream& err);

}  // namespace kvizomat::teacher
