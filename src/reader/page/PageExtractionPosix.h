// SPDX-License-Identifier: GPL-3.0-or-later
// What the POSIX half of opening a report's file also gives the folder walk:
// an account's name for a file's or folder's owner.
#pragma once

#include <QString>

namespace kvizomat::reader {

// The account's name, or its number where the system knows no name for it
// (a file from another machine's account).
QString AccountName(unsigned int uid);

}  // namespace kvizomat::reader
