// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own Slovenian texts for the platform's dialogs, buttons and menus.
#pragma once

class QCoreApplication;

namespace kvizomat {

// Loads Qt's Slovenian catalogue and installs it for the whole application.
// Returns false when the catalogue is not installed (texts stay English).
bool InstallSlovenianTranslations(QCoreApplication& app);

}  // namespace kvizomat
