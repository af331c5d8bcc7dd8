// SPDX-License-Identifier: GPL-3.0-or-later
// What the two ways of opening a report's file (PageExtractionPosix.cpp,
// PageExtractionWindows.cpp) share with the page's reading: the reasons a
// file is refused, worded once.
#pragma once

#include <QString>

namespace kvizomat::reader::refusal {

QString TooLarge();
QString Unreadable();
QString NoPermission();
QString NotRegular();

}  // namespace kvizomat::reader::refusal
