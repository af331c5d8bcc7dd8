// SPDX-License-Identifier: GPL-3.0-or-later
// A report's file names: the one proposed for a pupil's name, the next
// numbered one when it is taken, and the hidden temporary names a killed save
// leaves behind.
#pragma once

#include <QString>

namespace kvizomat {

// The file name the save dialog proposes for the name box's text: the text
// plus ".pdf", as a plain file name that means the same on Linux and
// Windows, so a report moves between them unchanged and no name becomes a
// path, a drive or a list of names. The characters Windows forbids in names
// (/ \ : * ? " < > |), control characters and invisible direction marks
// become "-"; blanks around the name go; a leading "." (a hidden file) and a
// Windows device name ("Con", "Nul") get a "-"; a name too long for a file
// system (255 bytes in UTF-8) is shortened between letters.
QString ProposedFileName(const QString& nameBoxText);

// The same rule for a name the pupil types: the file name made safe, without
// adding ".pdf". Empty when nothing of it is left.
QString SafeFileName(const QString& typed);

// The name proposed when fileName is taken in the school's folder: "Ana
// Novak 5.a.pdf" becomes "Ana Novak 5.a (2).pdf", "... (2).pdf" becomes
// "... (3).pdf"; never longer than a file system allows.
QString NextNumberedFileName(const QString& fileName);

// True only when a file of that name exists; a folder of that name does not count.
bool ReportFileExists(const QString& path);

// Where the file system cannot make an unnamed temporary file (FAT sticks,
// SMB and NFS shares), the report is written under this hidden name first
// (".kvizomat-" six letters or digits ".tmp"); a program killed at that
// moment leaves one behind. True for such a name.
bool IsLeftoverTemporaryName(const QString& fileName);
// Removes the program's leftover temporary files in the folder that are older
// than a save could take (a save in progress on another computer keeps its
// file). Failures are ignored: the folder may not be listable or ours.
void RemoveLeftoverTemporaryFiles(const QString& folder);

}  // namespace kvizomat
