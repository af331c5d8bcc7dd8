// SPDX-License-Identifier: GPL-3.0-or-later
// The commented example of the school's settings file that the package ships
// (/usr/share/doc/kvizomat/kvizomat.conf.example), written from the declared
// keys at build time, so that it names every key, its default and a value the
// program reads.
#pragma once

#include <QString>

namespace kvizomat {

// The whole file, every key put out of use with ";".
QString SchoolSettingsExample();

}  // namespace kvizomat
