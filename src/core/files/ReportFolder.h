// SPDX-License-Identifier: GPL-3.0-or-later
// A folder a report is written into, opened once and then used by what was
// opened, never by its name again: a classmate who swaps a folder for a link
// between the check and the save cannot send the report elsewhere. On Linux
// it is a descriptor of the folder (ReportFolderPosix.cpp); on Windows the
// folder's path, as before (ReportFolderWindows.cpp).
#pragma once

#include <QFileDevice>
#include <QString>

#include <memory>

namespace kvizomat {

// Who may read the report once it has its name.
enum class ReportAccess {
    // As any program's new file: 0666 less the umask, and the folder's
    // default ACL applies.
    AsCreated,
    // The school's drop folder: the pupil and the folder's group (the
    // teachers, as a setgid folder gives) read it, nobody else (rw-r-----).
    Teachers,
};

// What a name in a folder is taken by.
enum class FolderEntry { None, Folder, Other };

// The report while it is written: a file in the folder that has no name yet
// or, where the file system cannot make one, a hidden temporary name.
struct TemporaryReport {
    std::unique_ptr<QFileDevice> file;
    QString name;  // the hidden name; empty while the file has none
    int descriptor = -1;
};

class ReportFolder {
public:
    ~ReportFolder();
    ReportFolder(const ReportFolder&) = delete;
    ReportFolder& operator=(const ReportFolder&) = delete;

    // Opens the folder at the path, following links in it: the path is the
    // school's setting or the pupil's own choice. Nothing, with errno, when
    // it is no folder.
    static std::shared_ptr<ReportFolder> Open(const QString& path);

    // The folder of that name right inside this one, opened without
    // following a link. Nothing, with errno, when the name is missing, a
    // link or no folder.
    std::shared_ptr<ReportFolder> OpenInside(const QString& name) const;
    // Makes that folder with this one's permissions (the sticky and group
    // bits too). errno says why not; a folder already there is no fault.
    bool MakeInside(const QString& name) const;

    // The folder as the pupil is shown it.
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;

    // True when an account other than the program's own may make entries in
    // this folder: then no folder in it is made, and none is trusted that
    // OwnedLike() refuses.
    bool OthersMayWrite() const;
    // True when this folder belongs to the administrator or to whoever owns
    // `parent`: nobody else may have made it.
    bool OwnedLike(const ReportFolder& parent) const;
    // The account that owns it, for a message.
    QString OwnerName() const;
    // True when a new file may be made in it, as far as the rights tell.
    bool Writable() const;

    FolderEntry Entry(const QString& name) const;

    // The steps of writing a report into it; errno tells why one failed.
    bool CreateTemporary(TemporaryReport& temp, ReportAccess access, bool named) const;
    // Gives the complete file its name; fails with EEXIST when the name is
    // taken, and never replaces what holds it.
    bool NameTemporary(TemporaryReport& temp, const QString& name) const;
    // Removes the file while it has no name of its own; it is closed.
    void DiscardTemporary(TemporaryReport& temp) const;
    // Makes the folder's new entry durable; EACCES or EPERM when the folder
    // cannot be opened for it.
    bool Sync() const;
    // The same through the file system that holds the open file.
    bool SyncFileSystem(const TemporaryReport& temp) const;
    // Removes a file of that name, not following a link.
    bool Remove(const QString& name) const;

private:
    ReportFolder() = default;

    QString path_;
    int descriptor_ = -1;
    unsigned owner_ = 0;
    unsigned mode_ = 0;
};

}  // namespace kvizomat
