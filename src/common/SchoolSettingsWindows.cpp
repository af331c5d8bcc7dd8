// SPDX-License-Identifier: GPL-3.0-or-later
// Where the school's settings file is on Windows: one INI file in
// ProgramData, which the installers write.
#include "SchoolSettings.h"

#include <QSettings>

namespace kvizomat {

QStringList SchoolSettingsCandidates()
{
    const QSettings settings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("kvizomat"),
                             QStringLiteral("kvizomat"));
    return {settings.fileName()};
}

std::vector<TwoLanguageText> SchoolSettingsFileFaults(const QString&)
{
    return {};
}

}  // namespace kvizomat
