// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing and preparing the folder the save dialog opens in.
#include "report/SaveFolder.h"

#include "report/ReportFile.h"
#include "sheet/PupilClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#endif

namespace kvizomat {

namespace {

// Turns the school's folder setting and the pupil's name into the folder offered for saving, with
// the pupil's own folders as fallback. ChooseSaveFolder decides: it expands the setting through
// DropFolderFor and hands both to its prepare callback, where an empty answer means the folder is
// ready and a text names the problem. PrepareDropFolder answers in that form, and CheckWithin puts
// a time limit on a check that does.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A backslash separates folders on Windows only; elsewhere it is an ordinary character of a name.
bool IsSeparator(QChar c)
{
#if defined(Q_OS_WIN)
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

// Makes one folder inside an existing one, with that one's permissions (the
// sticky and group bits too): a drop folder every pupil may write into
// gives class folders every pupil may write into. errno says why not.
bool MakeFolderLikeItsParent(const QString& parent, const QString& folder)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(parent);
    if (QDir().mkdir(folder))
        return true;
    // QDir::mkdir() tells only success or failure, so the reason is worked out from the parent; 0
    // stands for no known reason.
    errno = QFileInfo(parent).isWritable() ? 0 : EACCES;
    return false;
#else
    struct stat parentStat {};
    const QByteArray parentName = QFile::encodeName(parent);
    const QByteArray name = QFile::encodeName(folder);
    if (::stat(parentName.constData(), &parentStat) != 0)
        return false;
    // Drops the file type and keeps the permission, sticky and set-id bits: 041777 becomes 01777.
    const mode_t mode = parentStat.st_mode & 07777;
    // A folder that someone else made since the caller looked counts as success and keeps its own
    // permissions.
    if (::mkdir(name.constData(), mode) != 0)
        return errno == EEXIST && QFileInfo(folder).isDir();
    // mkdir() leaves out what the umask and the special bits take.
    ::chmod(name.constData(), mode);
    return true;
#endif
}

}  // namespace

QString DropFolderFor(const QString& setting, const QString& pupilName)
{
    QString pupilClass = ClassFromName(pupilName);
    if (pupilClass.isEmpty())
        pupilClass = QString::fromUtf16(kNoClassFolder);
    QString folder = setting;
    folder.replace(QString::fromUtf16(kClassPlaceholder), pupilClass);
    return QDir::cleanPath(folder);
}

// The part of the setting that holds no placeholder, cut at a whole folder name: with
// "/srv/razred-" before the placeholder, the walk back stops after "/srv/" and the result is
// "/srv".
QString DropFolderRoot(const QString& setting)
{
    const qsizetype placeholder = setting.indexOf(QString::fromUtf16(kClassPlaceholder));
    if (placeholder < 0)
        return QDir::cleanPath(setting);
    qsizetype end = placeholder;
    while (end > 0 && !IsSeparator(setting[end - 1]))
        --end;
    return QDir::cleanPath(setting.left(end));
}

QString PrepareDropFolder(const QString& setting, const QString& folder)
{
    // The base must exist already and is never made here, so a mistyped or unreachable path is
    // reported instead of created. Without a placeholder the base is the folder itself, and the
    // loop below has nothing to make.
    const QString base = setting.contains(QString::fromUtf16(kClassPlaceholder)) ? DropFolderRoot(setting) : folder;
    const QFileInfo baseInfo(base);
    if (!baseInfo.exists())
        return QStringLiteral("mapa »%1« ne obstaja ali ni dosegljiva").arg(Shown(base));
    if (!baseInfo.isDir())
        return QStringLiteral("»%1« ni mapa").arg(Shown(base));

    // The class folders below it, one at a time.
    const QString below = QDir(base).relativeFilePath(folder);
    QString parent = base;
    // For base "/srv" and folder "/srv/7a/mat" this makes "7a", then "mat" inside it, each taking
    // its permissions from the one above. The relative path is "." when both are the same folder.
    for (const QString& part : below.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        const QString next = QDir(parent).filePath(part);
        if (!QFileInfo(next).isDir()) {
            // Clears what an earlier call left, so that the message can't give an unrelated
            // reason.
            errno = 0;
            if (!MakeFolderLikeItsParent(parent, next))
                return QStringLiteral("mape »%1« ni mogoče ustvariti: %2").arg(Shown(next), FileErrorReason(errno));
        }
        parent = next;
    }
    if (!QFileInfo(folder).isWritable())
        return QStringLiteral("v mapo »%1« ni dovoljeno pisati").arg(Shown(folder));
    return {};
}

// A blocked file system call can't be cancelled, so the check runs on a detached thread and a late
// result is dropped. The check may outlive this call: it must own what it uses, and it must not
// throw, since an exception leaving the thread ends the program.
QString CheckWithin(FolderCheck check, std::chrono::milliseconds wait, const QString& folder)
{
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        QString result;
    };
    // Shared by both threads, so it stays alive for the worker after the caller has given up.
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, check = std::move(check)] {
        // Runs without the lock; holding it would keep the caller from returning when the wait
        // ends.
        QString result = check();
        {
            const std::lock_guard<std::mutex> lock(answer->mutex);
            answer->result = std::move(result);
            answer->done = true;
        }
        answer->ready.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->mutex);
    // Testing done covers a worker that finished before the wait began, and spurious wake-ups.
    if (!answer->ready.wait_for(lock, wait, [&] { return answer->done; }))
        return QStringLiteral("mapa »%1« se ne odziva").arg(Shown(folder));
    return answer->result;
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath() also succeeds when the folder is already there.
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

QString PupilsOwnFolder(const QString& lastFolder)
{
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    // The folder the program was started from may have gone since.
    const QString working = QDir::currentPath();
    if (!working.isEmpty() && QFileInfo(working).isDir())
        return working;
    return DocumentsFolder();
}

SaveFolder ChooseSaveFolder(const QString& setting, bool onlyThere, const QString& pupilName,
                            const QString& lastFolder,
                            const std::function<QString(const QString& setting, const QString& folder)>& prepare)
{
    // A pupil who went elsewhere in this run returns there, unless the school
    // keeps every report in its folder.
    if (setting.isEmpty() || (!onlyThere && !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()))
        return {PupilsOwnFolder(lastFolder), false, {}};
    const QString folder = DropFolderFor(setting, pupilName);
    const QString problem = prepare(setting, folder);
    if (problem.isEmpty())
        return {folder, onlyThere, {}};
    // The second value is false here even with onlyThere set, unlike on success.
    return {DocumentsFolder(), false,
            QStringLiteral("Mape za poročila ni mogoče uporabiti: %1. Poročilo shrani v mapo Dokumenti in povej "
                           "učitelju.")
                .arg(problem)};
}

}  // namespace kvizomat
