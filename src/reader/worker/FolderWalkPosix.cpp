// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk on POSIX. It works on the names' bytes, so a name that is
// not UTF-8 (from a Windows zip) is still opened, and looks at what a name
// leads to after following links: a link to a folder is walked once per real
// folder, so a loop ends by itself, and a FIFO, socket or device named ".pdf"
// is never opened for reading. Every entry that cannot be listed or looked at
// is named with a reason, and so is a second name of a file already found.
#include "FolderWalk.h"

#include "reader/page/PageExtraction.h"
#include "reader/page/PageExtractionPosix.h"
#include "reader/page/ShownName.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvizomat::reader {

namespace {

QString FolderReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("mape ni mogoče prebrati: ni dovoljenja");
    case ENAMETOOLONG:
        return QStringLiteral("mape ni mogoče prebrati: pot je predolga");
    case ELOOP:
        return QStringLiteral("mape ni mogoče prebrati: povezava vodi v krog");
    case ENOENT:
        return QStringLiteral("mape ni mogoče prebrati: ne obstaja več");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("mape ni mogoče prebrati: odprtih je preveč datotek");
    default:
        return QStringLiteral("mape ni mogoče prebrati");
    }
}

// Why the entry at path could not be looked at; a name that leads nowhere is
// a link to nothing, or a file removed since the folder was listed.
QString EntryReason(const QByteArray& path, int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("datoteke ni mogoče prebrati: ni dovoljenja");
    case ENAMETOOLONG:
        return QStringLiteral("datoteke ni mogoče prebrati: pot je predolga");
    case ELOOP:
        return QStringLiteral("povezava vodi v krog");
    case ENOENT: {
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 && errno == ENOENT)
            return VanishedReason();
        return QStringLiteral("povezava kaže na datoteko, ki ne obstaja");
    }
    default:
        return QStringLiteral("datoteke ni mogoče prebrati");
    }
}

// A regular file whose first bytes are those of a PDF. Opened without
// blocking and checked again once open, in case the name changed meanwhile.
bool StartsLikePdf(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    char head[5] = {};
    const bool pdf = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, head, sizeof head) == 5
                     && std::equal(head, head + 5, "%PDF-");
    ::close(fd);
    return pdf;
}

// A folder's entries, with their types as the listing gives them.
struct Listing {
    std::vector<std::pair<QByteArray, unsigned char>> entries;
    int openError = 0;  // the folder could not be opened
    int readError = 0;  // it was opened but not listed to the end
    uid_t owner = 0;    // of the folder that was listed
};

// The path with every link resolved, or empty when it leads nowhere.
QByteArray RealPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

bool Within(const QByteArray& path, const QByteArray& folder)
{
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

// "mapa »5.b« ni šolska: lastnik je pupil1": a class folder that a pupil's
// account made, or a link in a class folder's place. The pupil's program
// saves into neither, so this is someone trying to catch a class's reports.
QString NotTheSchoolsFolder(const QString& name, const QString& why)
{
    return QStringLiteral("mapa »%1« ni šolska: %2").arg(name, why);
}

class Walk {
public:
    Walk(FolderSearch& search, const std::function<bool()>& cancelled,
         const std::function<void(const QByteArray&)>& beforeListing)
        : search_(search),
          cancelled_(cancelled),
          beforeListing_(beforeListing)
    {}

    // True when the folder could be listed.
    bool Named(const QString& folder)
    {
        const QByteArray native = QFile::encodeName(folder);
        struct stat st {};
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        // A folder named twice, or inside another named folder, is read once.
        if (folders_.count({st.st_dev, st.st_ino}) != 0)
            return true;
        const Listing listing = List(native);
        if (listing.openError != 0)
            return false;
        folders_.insert({st.st_dev, st.st_ino});
        // Links out of the folder read are followed only where its reader or
        // root made them; the class folders right inside it are the school's
        // when root or the folder's own owner made them.
        const QByteArray real = RealPath(native);
        if (!real.isEmpty())
            roots_.push_back(real);
        dropFolderOwner_ = listing.owner;
        depth_ = 0;
        QString shown = ShownName(native);
        if (!shown.endsWith(u'/'))
            shown += u'/';
        QByteArray prefix = native;
        if (!prefix.endsWith('/'))
            prefix += '/';
        const std::size_t firstFile = search_.files.size();
        const std::size_t firstSkipped = search_.skipped.size();
        const std::size_t firstSame = search_.sameFiles.size();
        if (listing.readError != 0)
            Skip(shown, FolderReason(listing.readError), true);
        Visit(listing, prefix, shown);
        std::sort(search_.files.begin() + static_cast<std::ptrdiff_t>(firstFile), search_.files.end(),
                  [](const ReportSource& a, const ReportSource& b) { return a.shownPath < b.shownPath; });
        const auto byFile = [](const SkippedFile& a, const SkippedFile& b) { return a.file < b.file; };
        std::sort(search_.skipped.begin() + static_cast<std::ptrdiff_t>(firstSkipped), search_.skipped.end(), byFile);
        std::sort(search_.sameFiles.begin() + static_cast<std::ptrdiff_t>(firstSame), search_.sameFiles.end(), byFile);
        return true;
    }

private:
    // The folder's entries in name order, so that which of two ways to one
    // folder is taken does not depend on the file system. The folder is
    // closed again before any entry is looked at: however deep the tree, the
    // walk holds one folder open.
    Listing List(const QByteArray& path)
    {
        if (beforeListing_)
            beforeListing_(path);
        Listing out;
        DIR* dir = ::opendir(path.constData());
        if (!dir) {
            out.openError = errno;
            return out;
        }
        // Whose folder was listed, looked at on what was opened.
        struct stat st {};
        if (::fstat(::dirfd(dir), &st) == 0)
            out.owner = st.st_uid;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                out.readError = errno;
                break;
            }
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                out.entries.emplace_back(name, entry->d_type);
        }
        ::closedir(dir);
        std::sort(out.entries.begin(), out.entries.end());
        return out;
    }

    void Visit(const Listing& listing, const QByteArray& prefix, const QString& shown)
    {
        ++depth_;
        for (const auto& [name, type] : listing.entries) {
            if (cancelled_ && cancelled_())
                break;
            Entry(name, prefix + name, shown + ShownName(name), type);
        }
        --depth_;
    }

    // Whether a link may be followed: one that stays inside a folder being
    // read may, and so may one that the reading account or root made (a
    // teacher who links a class in from elsewhere). One that another account
    // made and that leads out is named and left. A link followed is followed
    // by its own name, so the class its folder's name gives stays.
    [[gnu::noinline]] bool MayFollow(const QByteArray& path, const QString& shown, uid_t linkOwner)
    {
        const QByteArray real = RealPath(path);
        if (real.isEmpty())
            return true;  // leads nowhere or in a loop: named as before
        const bool inside = std::any_of(roots_.begin(), roots_.end(),
                                        [&real](const QByteArray& root) { return Within(real, root); });
        if (inside)
            return true;
        if (linkOwner != 0 && linkOwner != ::geteuid()) {
            Skip(shown, QStringLiteral("povezava drugega računa vodi iz mape: %1").arg(ShownName(real)), false);
            return false;
        }
        struct stat target {};
        if (::stat(real.constData(), &target) == 0 && S_ISDIR(target.st_mode))
            roots_.push_back(real);
        return true;
    }

    // A class folder (or a link in its place) that is not the school's is
    // named; kept out of Entry's stack as LookAtLink is.
    [[gnu::noinline]] void NameNotTheSchools(const QString& shown, const QByteArray& name, bool link, uid_t owner)
    {
        if (TheSchools(owner))
            return;
        const QString why = link ? QStringLiteral("je povezava, lastnik je %1").arg(AccountName(owner))
                                 : QStringLiteral("lastnik je %1").arg(AccountName(owner));
        Skip(shown + u'/', NotTheSchoolsFolder(ShownName(name), why), false);
    }

    // Made by root, by the owner of the folder read or by the account reading it.
    bool TheSchools(uid_t owner) const { return owner == 0 || owner == dropFolderOwner_ || owner == ::geteuid(); }

    // Whether the entry's own name is a link, and whose. Apart from Entry,
    // through which the walk recurses, so that each level of a deep tree
    // keeps its stack small.
    struct LinkLook {
        bool isLink = false;
        uid_t owner = 0;
    };
    [[gnu::noinline]] static LinkLook LookAtLink(const QByteArray& path)
    {
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return {};
        return {true, link.st_uid};
    }

    // The rule both walks share, kept out of Entry's stack as LookAtLink is.
    [[gnu::noinline]] static NameSays NameOf(const QByteArray& name) { return WhatNameSays(QFile::decodeName(name)); }
    [[gnu::noinline]] static bool Counts(NameSays says, const QByteArray& path)
    {
        return CountsAsReport(says, [&path] { return StartsLikePdf(path); });
    }

    void Entry(const QByteArray& name, const QByteArray& path, const QString& shown, unsigned char type)
    {
        const NameSays says = NameOf(name);
        const bool namedPdf = says == NameSays::Pdf;
        const LinkLook link = LookAtLink(path);
        const bool isLink = link.isLink;
        if (isLink && !MayFollow(path, shown, link.owner))
            return;
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) {
            const int error = errno;
            // What cannot be looked at is named when it may be a report or a folder of them.
            if (!namedPdf && type != DT_DIR && error != ENAMETOOLONG)
                return;
            if (type == DT_DIR)
                Skip(shown, FolderReason(error), true);
            else
                Skip(shown, EntryReason(path, error), false);
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            if (isLink && depth_ == 1)
                NameNotTheSchools(shown, name, true, link.owner);
            if (!folders_.insert({st.st_dev, st.st_ino}).second)
                return;  // seen already: through a link, or a link back up
            const Listing listing = List(path);
            if (listing.openError != 0) {
                Skip(shown + u'/', FolderReason(listing.openError), true);
                return;
            }
            if (!isLink && depth_ == 1)
                NameNotTheSchools(shown, name, false, listing.owner);
            if (listing.readError != 0)
                Skip(shown + u'/', FolderReason(listing.readError), true);
            Visit(listing, path + '/', shown + u'/');
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            if (namedPdf)
                Skip(shown, QStringLiteral("ni navadna datoteka"), false);
            return;
        }
        if (!Counts(says, path))
            return;
        // The same file through a link, or a second name of it, is read once
        // and named under its other names.
        const auto [first, isNew] = files_.try_emplace({st.st_dev, st.st_ino}, shown);
        if (!isNew) {
            search_.sameFiles.push_back({shown, SameFileReason(first->second)});
            return;
        }
        search_.files.push_back({QFile::decodeName(path), shown, path});
    }

    void Skip(const QString& shown, const QString& reason, bool folder)
    {
        search_.skipped.push_back({shown, reason});
        if (folder)
            ++search_.skippedFolders;
    }

    FolderSearch& search_;
    const std::function<bool()>& cancelled_;
    const std::function<void(const QByteArray&)>& beforeListing_;
    std::set<std::pair<dev_t, ino_t>> folders_;
    std::map<std::pair<dev_t, ino_t>, QString> files_;
    // The folders being read, links resolved: the named ones and those a
    // link of the reader's own or root's brought in.
    std::vector<QByteArray> roots_;
    uid_t dropFolderOwner_ = 0;
    int depth_ = 0;  // how far below the named folder the walk is: 1 right inside it
};

}  // namespace

FolderSearch FindReports(const QStringList& folders, const std::function<bool()>& cancelled,
                         const std::function<void(const QByteArray&)>& beforeListing)
{
    FolderSearch search;
    Walk walk(search, cancelled, beforeListing);
    for (const QString& folder : folders)
        if (!walk.Named(folder))
            search.unreadableFolders << folder;
    return search;
}


}  // namespace kvizomat::reader
