// SPDX-License-Identifier: GPL-3.0-or-later
// What a report says between its lines: the instant its date and time of day
// stand for whichever regional settings wrote them. (The pupil's class at the
// end of the name is sheet/PupilClass.h, shared with the pupil's program.)
#pragma once

#include <QDateTime>
#include <QString>

namespace kvizomat::reader {

// The date in some locale's short date format ("14. 03. 26", "3/14/26",
// "14/03/2026") and the time of day as the report writes it ("15:04:05",
// "3:04:05 PM") as one local instant; invalid when no known form fits.
// Slovenian, American English and the C locale are tried first, then every
// other locale Qt knows; a form must give back the very text it read.
QDateTime ReadDateTime(const QString& date, const QString& timeOfDay);

}  // namespace kvizomat::reader
