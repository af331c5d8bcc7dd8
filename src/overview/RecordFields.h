// SPDX-License-Identifier: GPL-3.0-or-later
// What a report says between its lines: the pupil's class at the end of the
// name, and the instant its date and time of day stand for whichever regional
// settings wrote them.
#pragma once

#include <QDateTime>
#include <QString>

namespace kvizomat::overview {

// "Ana Novak 5.a", "Ana Novak 5a", "Ana Novak 5. A" and "Ana Novak 5 a" all
// give "5.a": a number, a point and a letter at the end of the name, with or
// without the point or a blank. Anything else gives an empty text.
QString ClassFromName(const QString& name);

// The date in some locale's short date format ("14. 03. 26", "3/14/26",
// "14/03/2026") and the time of day as the report writes it ("15:04:05",
// "3:04:05 PM") as one local instant; invalid when no known form fits.
// Slovenian, American English and the C locale are tried first, then every
// other locale Qt knows; a form must give back the very text it read.
QDateTime ReadDateTime(const QString& date, const QString& timeOfDay);

}  // namespace kvizomat::overview
