// SPDX-License-Identifier: GPL-3.0-or-later
// Where the school's settings file is on Linux and what its rights say: the
// XDG base directory rules, and a file the pupils' accounts cannot read.
#include "SchoolSettings.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kvizomat {

QStringList SchoolSettingsCandidates()
{
    // Every folder of XDG_CONFIG_DIRS in order, /etc/xdg when it is unset or
    // empty; a relative one is not a folder the rules allow. Desktops put
    // their own folder first (Ubuntu's session has
    // /etc/xdg/xdg-ubuntu:/etc/xdg), so the school's file is often in a later one.
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    if (folders.isEmpty())
        folders << QStringLiteral("/etc/xdg");
    QStringList files;
    for (const QString& folder : folders)
        files << QDir::cleanPath(folder + QStringLiteral("/kvizomat/kvizomat.conf"));
    return files;
}

std::vector<TwoLanguageText> SchoolSettingsFileFaults(const QString& file)
{
    // The administrator reads any file; the pupils must read this one too.
    if (::geteuid() != 0)
        return {};
    struct stat s {};
    if (::stat(QFile::encodeName(file).constData(), &s) != 0 || (s.st_mode & S_IROTH) != 0)
        return {};
    return {{QStringLiteral("drugi uporabniški računi (učenci) datoteke ne morejo prebrati, zato zanje velja "
                            "privzeto; dovolite branje vsem (chmod 644)"),
             QStringLiteral("other accounts (the pupils') cannot read the file, so the defaults apply to them; "
                            "let everyone read it (chmod 644)")}};
}

}  // namespace kvizomat
