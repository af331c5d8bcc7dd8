// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's command line: which mode the program runs in, and the CSV
// written without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kvizomat::pregled {

struct Invocation {
    enum class Mode { Window, Csv, Help, Version, Error } mode = Mode::Window;
    QString csvFile;
    QStringList folders;
    QString error;  // for Mode::Error
};

// args without the program name.
Invocation ParseArguments(const QStringList& args);

// Whether the program needs no window for these arguments.
bool RunsWithoutWindow(const Invocation& invocation);

QString HelpText();
QString VersionText();

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // a folder could not be read or the CSV not written
constexpr int kExitUsage = 2;

// Runs every mode but the window: writes help, version and the CSV, lists
// skipped files on err. Returns the exit code.
int RunWithoutWindow(const Invocation& invocation, QTextStream& out, QTextStream& err);

}  // namespace kvizomat::pregled
