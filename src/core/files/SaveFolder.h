// SPDX-License-Identifier: GPL-3.0-or-later
// Where the save dialog opens. A school may name one folder for every pupil's
// report, with the pupil's class in it ("/srv/kvizomat/{razred}"); then the
// dialog opens in the pupil's class folder. A class folder is the school's:
// where pupils may write into the drop folder, the program makes none and
// uses only one the administrator made, else the drop folder itself (the
// report's name carries the class). Without a school folder, it opens where
// the pupil last confirmed a name, else in the folder the program was started
// from, else in the pupil's Documents. A school folder that cannot be used (a
// share that is down, a folder without the right to write) never costs the
// report: the dialog opens in Documents and the pupil is told why.
#pragma once

#include "files/ReportFolder.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace kvizomat {

// What the drop folder's "{razred}" is replaced with, and the class of a
// pupil whose name ends in none.
inline constexpr char16_t kClassPlaceholder[] = u"{razred}";
inline constexpr char16_t kNoClassFolder[] = u"brez razreda";

// The school's folder made ready for a report, or why it cannot be used.
struct DropFolderReady {
    QString problem;                       // for the pupil; empty when ready
    std::shared_ptr<ReportFolder> folder;  // opened and checked; the report is written into it
};

struct SaveFolder {
    QString path;            // where the dialog opens
    bool onlyThere = false;  // the pupil only confirms the name, in this folder
    QString problem;         // why the school's folder is not used, for the pupil; empty when it is
    // The school's folder as it was opened and checked, when the dialog
    // opens there.
    std::shared_ptr<ReportFolder> school;
};

// The school's folder setting with every "{razred}" replaced by the class at
// the end of the pupil's name ("5.a"), or "brez razreda" when it ends in none.
QString DropFolderFor(const QString& setting, const QString& pupilName);

// The school's own folder the setting names: everything before the component
// that holds the first "{razred}" ("/srv/kvizomat" for
// "/srv/kvizomat/{razred}"); the setting itself when it holds none. The
// class overview reads the whole of it.
QString DropFolderRoot(const QString& setting);

// Makes the drop folder ready for a report: the part of the setting before
// the first "{razred}" must be there (a share that is not mounted must not
// become a local folder). Each folder below it is opened without following
// a link and used only when it is the school's: owned by the administrator or
// by the drop folder's owner. Where other accounts may write into the drop
// folder, a missing class folder is not made, and the report goes into the
// drop folder itself, as it does instead of a pupil's folder or a link; only
// where the program's own account alone writes there are the class folders
// made, each with the permissions of the folder it is made in. The folder
// must take a new file; it need not be listable.
DropFolderReady PrepareDropFolder(const QString& setting, const QString& folder);

// Runs the check, giving it at most `wait`: a network share that is down can
// block a file system call for minutes. A check that does not answer in time
// is left to end on its own, and the folder counts as not answering (the
// reason names it).
using FolderCheck = std::function<QString()>;
QString CheckWithin(FolderCheck check, std::chrono::milliseconds wait, const QString& folder);
// PrepareDropFolder within that time.
DropFolderReady PrepareDropFolderWithin(const QString& setting, const QString& folder, std::chrono::milliseconds wait);

// The folder for a pupil without a school folder: the last folder a name was
// confirmed in during this run, else the working folder, else Documents, else
// the home folder; each only while it exists.
QString PupilsOwnFolder(const QString& lastFolder);
// The pupil's Documents, made if missing; the home folder where there is none.
QString DocumentsFolder();

// Decides, from the school's setting (empty: none), its only-there switch,
// the pupil's name and the last confirmed folder. prepare checks a drop
// folder (PrepareDropFolder, bounded in time by the caller).
SaveFolder ChooseSaveFolder(
    const QString& setting, bool onlyThere, const QString& pupilName, const QString& lastFolder,
    const std::function<DropFolderReady(const QString& setting, const QString& folder)>& prepare);

}  // namespace kvizomat
