// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's owner on Linux: any. The file is looked for in
// /etc/xdg (XDG_CONFIG_DIRS), where only root may create or change a file,
// and a pupil who points XDG_CONFIG_DIRS elsewhere changes only his own
// session, as he could by running a copy of the program of his own.
#include "SettingsOwner.h"

namespace kvizomat {

std::optional<TwoLanguageText> UntrustedSettingsOwner(QFile&)
{
    return std::nullopt;
}

bool GiveSettingsToAdministrators(const QString&)
{
    return true;
}

}  // namespace kvizomat
