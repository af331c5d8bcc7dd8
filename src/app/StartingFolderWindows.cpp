// SPDX-License-Identifier: GPL-3.0-or-later
// The starting folder on Windows, where the Start menu starts a program in
// the folder it is installed in.
#include "StartingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace kvizomat {

// The save dialog opens in the working folder. Started from the Start menu or
// by a double click, that is the folder the program is installed in (or
// Windows' own folder), where a pupil may not write: there it is the pupil's
// Documents instead. Started from a console or a shortcut of the pupil's own,
// the folder given stays.
void LeaveTheProgramsFolder()
{
    const QString current = QDir::current().canonicalPath();
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QStringList installed = {
        programFolder.canonicalPath(), QDir(programFolder.filePath(QStringLiteral(".."))).canonicalPath(),
        QDir(qEnvironmentVariable("SystemRoot")).canonicalPath(),
        QDir(qEnvironmentVariable("SystemRoot") + QStringLiteral("/System32")).canonicalPath()};
    const auto isCurrent = [&](const QString& folder) {
        return !folder.isEmpty() && folder.compare(current, Qt::CaseInsensitive) == 0;
    };
    if (!std::any_of(installed.begin(), installed.end(), isCurrent))
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        QDir::setCurrent(documents);
}

}  // namespace kvizomat
