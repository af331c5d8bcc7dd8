// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the reports in a teacher's folders. The walk works on the names'
// bytes, so a name that is not UTF-8 (from a Windows zip) is still opened,
// and looks at what a name leads to after following links: a link to a
// folder is walked once per real folder, so a loop ends by itself, and a
// FIFO, socket or device named ".pdf" is never opened for reading. Files are
// also found by their first bytes, so a report saved without ".pdf" counts.
// Every entry that cannot be listed or looked at is named with a reason.
#include "ReportReader.h"
#include "ShownName.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#if defined(_WIN32)
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kvizomat::overview {

#if defined(_WIN32)

// Windows has no FIFOs or devices among a folder's files and names are
// UTF-16: Qt's own walk over the *.pdf files will do there.
FolderSearch FindReports(const QStringList& folders, const std::function<bool()>& cancelled)
{
    FolderSearch search;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isReadable() || !QDir(folder).isReadable()) {
            search.unreadableFolders << folder;
            continue;
        }
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        const QDir base(info.absoluteFilePath());
        std::vector<ReportSource> found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext() && !(cancelled && cancelled())) {
            const QString path = it.next();
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                continue;
            const QFileInfo file(path);
            const QString canonical = file.canonicalFilePath();
            const QString key = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            found.push_back({path, prefix + base.relativeFilePath(file.absoluteFilePath()), {}});
        }
        std::sort(found.begin(), found.end(),
                  [](const ReportSource& a, const ReportSource& b) { return a.shownPath < b.shownPath; });
        search.files.insert(search.files.end(), found.begin(), found.end());
    }
    return search;
}

#else

namespace {

bool NamedPdf(const QByteArray& name)
{
    return name.size() >= 4 && name.right(4).toLower() == ".pdf";
}

QString FolderReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("mape ni mogoče prebrati: ni dovoljenja");
    case ENAMETOOLONG: return QStringLiteral("mape ni mogoče prebrati: pot je predolga");
    case ELOOP: return QStringLiteral("mape ni mogoče prebrati: povezava vodi v krog");
    case ENOENT: return QStringLiteral("mape ni mogoče prebrati: ne obstaja več");
    default: return QStringLiteral("mape ni mogoče prebrati");
    }
}

QString EntryReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("datoteke ni mogoče prebrati: ni dovoljenja");
    case ENAMETOOLONG: return QStringLiteral("datoteke ni mogoče prebrati: pot je predolga");
    case ELOOP: return QStringLiteral("povezava vodi v krog");
    case ENOENT: return QStringLiteral("povezava kaže na datoteko, ki ne obstaja");
    default: return QStringLiteral("datoteke ni mogoče prebrati");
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

class Walk {
public:
    Walk(FolderSearch& search, const std::function<bool()>& cancelled) : search_(search), cancelled_(cancelled)
    {
    }

    // True when the folder could be listed.
    bool Named(const QString& folder)
    {
        const QByteArray native = QFile::encodeName(folder);
        struct stat st {};
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        DIR* dir = ::opendir(native.constData());
        if (!dir)
            return false;
        QString shown = ShownName(native);
        if (!shown.endsWith(u'/'))
            shown += u'/';
        QByteArray prefix = native;
        if (!prefix.endsWith('/'))
            prefix += '/';
        const std::size_t firstFile = search_.files.size();
        const std::size_t firstSkipped = search_.skipped.size();
        // A folder named twice, or inside another named folder, is read once.
        if (folders_.insert({st.st_dev, st.st_ino}).second)
            List(dir, prefix, shown);
        ::closedir(dir);
        std::sort(search_.files.begin() + static_cast<std::ptrdiff_t>(firstFile), search_.files.end(),
                  [](const ReportSource& a, const ReportSource& b) { return a.shownPath < b.shownPath; });
        std::sort(search_.skipped.begin() + static_cast<std::ptrdiff_t>(firstSkipped), search_.skipped.end(),
                  [](const SkippedFile& a, const SkippedFile& b) { return a.file < b.file; });
        return true;
    }

private:
    void List(DIR* dir, const QByteArray& prefix, const QString& shown)
    {
        std::vector<std::pair<QByteArray, unsigned char>> entries;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0)
                    Skip(shown, FolderReason(errno), true);
                break;
            }
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                entries.emplace_back(name, entry->d_type);
        }
        // In name order, so which of two ways to one folder is taken does not
        // depend on the file system.
        std::sort(entries.begin(), entries.end());
        for (const auto& [name, type] : entries) {
            if (cancelled_ && cancelled_())
                return;
            Entry(prefix + name, shown + ShownName(name), NamedPdf(name), type);
        }
    }

    void Entry(const QByteArray& path, const QString& shown, bool namedPdf, unsigned char type)
    {
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) {
            const int error = errno;
            // What cannot be looked at is named when it may be a report or a folder of them.
            if (namedPdf || type == DT_DIR || error == ENAMETOOLONG)
                Skip(shown, type == DT_DIR ? FolderReason(error) : EntryReason(error), type == DT_DIR);
            return;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!folders_.insert({st.st_dev, st.st_ino}).second)
                return;  // seen already: through a link, or a link back up
            DIR* dir = ::opendir(path.constData());
            if (!dir) {
                Skip(shown + u'/', FolderReason(errno), true);
                return;
            }
            List(dir, path + '/', shown + u'/');
            ::closedir(dir);
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            if (namedPdf)
                Skip(shown, QStringLiteral("ni navadna datoteka"), false);
            return;
        }
        if (!namedPdf && !StartsLikePdf(path))
            return;
        // The same file through a link or a second named folder is read once.
        if (!files_.insert({st.st_dev, st.st_ino}).second)
            return;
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
    std::set<std::pair<dev_t, ino_t>> folders_;
    std::set<std::pair<dev_t, ino_t>> files_;
};

}  // namespace

FolderSearch FindReports(const QStringList& folders, const std::function<bool()>& cancelled)
{
    FolderSearch search;
    Walk walk(search, cancelled);
    for (const QString& folder : folders)
        if (!walk.Named(folder))
            search.unreadableFolders << folder;
    return search;
}

#endif

}  // namespace kvizomat::overview
