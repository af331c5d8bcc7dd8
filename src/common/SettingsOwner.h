// SPDX-License-Identifier: GPL-3.0-or-later
// Whose the school's settings file is. Pupils must not be able to write the
// school's scale and drop folder, so the file counts only when the system's
// administrators own it: on Windows, where %ProgramData% lets every user
// create files that their creator then owns, a file owned by anyone but the
// Administrators or SYSTEM is refused (SettingsOwnerWindows.cpp). On Linux
// the file is in /etc/xdg, which only root may write (SettingsOwnerPosix.cpp).
#pragma once

#include "CommandLine.h"

#include <QFile>
#include <QString>

#include <optional>

namespace kvizomat {

// Nothing when the opened file may be trusted; otherwise why not, naming its
// owner, without the file's name.
std::optional<TwoLanguageText> UntrustedSettingsOwner(QFile& opened);

// Makes the Administrators the owner of a settings file just written, as
// the installers' settings writer does before it reads the file back; false
// when this account may not (it is not an administrator's).
bool GiveSettingsToAdministrators(const QString& file);

}  // namespace kvizomat
