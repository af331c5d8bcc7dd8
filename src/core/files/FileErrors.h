// SPDX-License-Identifier: GPL-3.0-or-later
// A file system's errors in the pupil's words: the common ones in Slovenian
// whatever the locale, so that a save that failed reads the same on every
// computer of a class.
#pragma once

#include <QFileDevice>
#include <QString>

namespace kvizomat {

// A file system's error (errno) in the pupil's words: the common ones in
// Slovenian whatever the locale, the rest as the system says them. A step
// that failed without an errno still gets a reason.
QString FileErrorReason(int error);

// A device's failure: the errno of the call that failed when it is a common
// one, else the device's own text.
QString DeviceErrorReason(const QFileDevice& device, int error);

}  // namespace kvizomat
