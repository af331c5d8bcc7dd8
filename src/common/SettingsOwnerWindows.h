// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows asks of a settings file's owner, for its tests and the
// installers' settings writer.
#pragma once

#include "SettingsOwner.h"

#include <QString>

namespace kvizomat {

// The verdict on an owner given as a SID's text ("S-1-5-32-544"): the
// Administrators or SYSTEM.
bool IsAdministratorsOrSystem(const QString& sid);
// False under Wine, which keeps no Windows owner: every file there is owned
// by the Unix user that made it, and a new owner is not kept.
bool OwnersRecorded();

}  // namespace kvizomat
