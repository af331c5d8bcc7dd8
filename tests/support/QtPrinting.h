// SPDX-License-Identifier: GPL-3.0-or-later
// Readable failure messages for Qt strings.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
