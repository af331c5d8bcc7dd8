// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from a teacher's folder shown to the teacher: file names as the file
// system holds them (bytes, not always UTF-8) and names printed on a page.
#pragma once

#include <QByteArray>
#include <QString>

namespace kvizomat::reader {

// A file name's bytes as text that is safe on a terminal and in one line:
// valid UTF-8 is kept, every other byte and every control or invisible
// format character is written as \xNN (or \u{NNNN}), and a backslash as \\.
QString ShownName(const QByteArray& bytes);

// The text without invisible format characters (a right-to-left override,
// zero-width joiners, ...), which could make a name read as another.
QString WithoutFormatCharacters(const QString& text);

}  // namespace kvizomat::reader
