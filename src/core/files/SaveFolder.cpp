// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing and preparing the folder the save dialog opens in.
#include "files/SaveFolder.h"

#include "files/FileErrors.h"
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


namespace kvizomat {

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Windows takes "\\" as well as "/"; its native separator is the other one.
bool IsSeparator(QChar c)
{
    return c == u'/' || c == QDir::separator();
}

}  // namespace

// Puts the pupil's class wherever the setting has the placeholder. A setting without one comes
// back merely cleaned, the same for every pupil.
QString DropFolderFor(const QString& setting, const QString& pupilName)
{
    QString pupilClass = ClassFromName(pupilName);
    if (pupilClass.isEmpty())
        pupilClass = QString::fromUtf16(kNoClassFolder);
    QString folder = setting;
    folder.replace(QString::fromUtf16(kClassPlaceholder), pupilClass);
    return QDir::cleanPath(folder);
}

// The part of the setting that is the same for every class: all before the path component that
// holds the placeholder. With P as the placeholder, "/srv/reports/class-P/tests" is cut back past
// "class-" to "/srv/reports/", which cleanPath() makes "/srv/reports".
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

// On success the problem is empty and the folder is open; on failure the problem says why and the
// folder is null. The base must already exist, as only folders below it are made here.
DropFolderReady PrepareDropFolder(const QString& setting, const QString& folder)
{
    // Without a placeholder the base is the whole folder, so the path below it is "." and the loop
    // makes nothing.
    const QString base = setting.contains(QString::fromUtf16(kClassPlaceholder)) ? DropFolderRoot(setting) : folder;
    const QFileInfo baseInfo(base);
    if (!baseInfo.exists())
        return {QStringLiteral("mapa »%1« ne obstaja ali ni dosegljiva").arg(Shown(base)), nullptr};
    // Cleared so that a reason shown below cannot come from an earlier call.
    errno = 0;
    const std::shared_ptr<ReportFolder> drop = ReportFolder::Open(base);
    if (!drop)
        return {baseInfo.isDir()
                    ? QStringLiteral("mape »%1« ni mogoče odpreti: %2").arg(Shown(base), FileErrorReason(errno))
                    : QStringLiteral("»%1« ni mapa").arg(Shown(base)),
                nullptr};

    // The folders below it, one at a time, each opened inside the last.
    std::shared_ptr<ReportFolder> current = drop;
    const QString below = QDir(base).relativeFilePath(folder);
    for (const QString& part : below.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        // Asked of the folder that holds the part, before anything is made in it. In a shared one
        // a missing folder is not made, so OpenInside() fails and the base is used.
        const bool shared = current->OthersMayWrite();
        if (!shared && current->Entry(part) == FolderEntry::None) {
            errno = 0;
            if (!current->MakeInside(part))
                return {QStringLiteral("mape »%1« ni mogoče ustvariti: %2")
                            .arg(Shown(current->filePath(part)), FileErrorReason(errno)),
                        nullptr};
        }
        std::shared_ptr<ReportFolder> next = current->OpenInside(part);
        // Missing, a link, or a pupil's own folder: nobody but the school
        // decides where the class's reports go.
        if (!next || (shared && !next->OwnedLike(*drop))) {
            // This is no error: the report goes to the base itself, not to the last folder that
            // passed. If "4a" in "2026/4a" is refused, "2026" is given up too.
            current = drop;
            break;
        }
        current = std::move(next);
    }
    // Checked last, so it covers the base after a fallback as well as the class's folder.
    if (!current->Writable())
        return {QStringLiteral("v mapo »%1« ni dovoljeno pisati").arg(Shown(current->path())), nullptr};
    return {{}, current};
}

// Runs the check in a thread of its own and returns its result, or a message once the wait is
// over. The thread is not stopped then, so the check must own all it uses: it may outlive the
// caller.
QString CheckWithin(FolderCheck check, std::chrono::milliseconds wait, const QString& folder)
{
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        QString result;
    };
    // Held by both the thread and the caller, so whichever finishes last frees it.
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, check = std::move(check)] {
        // Run without the lock; holding it would keep the caller waiting past its time.
        QString result = check();
        {
            const std::lock_guard<std::mutex> lock(answer->mutex);
            answer->result = std::move(result);
            answer->done = true;
        }
        answer->ready.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->mutex);
    // The condition is tested before waiting too, so an answer that came early is not missed.
    if (!answer->ready.wait_for(lock, wait, [&] { return answer->done; }))
        return QStringLiteral("mapa »%1« se ne odziva").arg(Shown(folder));
    return answer->result;
}

DropFolderReady PrepareDropFolderWithin(const QString& setting, const QString& folder, std::chrono::milliseconds wait)
{
    // The check's thread writes the answer before it says it is done; one that
    // does not answer in time keeps its own copy to write into.
    const auto ready = std::make_shared<DropFolderReady>();
    const QString problem = CheckWithin(
        [ready, setting, folder] {
            *ready = PrepareDropFolder(setting, folder);
            return ready->problem;
        },
        wait, folder);
    // After a timeout the problem is not empty, so `ready` is not read while the thread may still
    // be writing it.
    if (!problem.isEmpty() || !ready->folder)
        return {problem.isEmpty() ? QStringLiteral("mapa »%1« se ne odziva").arg(Shown(folder)) : problem, nullptr};
    return *ready;
}

// mkpath() also succeeds when the folder is already there; the home folder serves when there is no
// such location or it cannot be made.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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

// `prepare` is called only when the school's folder is to be used, so a slow share costs nothing
// otherwise.
SaveFolder ChooseSaveFolder(
    const QString& setting, bool onlyThere, const QString& pupilName, const QString& lastFolder,
    const std::function<DropFolderReady(const QString& setting, const QString& folder)>& prepare)
{
    // A pupil who went elsewhere in this run returns there, unless the school
    // keeps every report in its folder.
    if (setting.isEmpty() || (!onlyThere && !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()))
        return {PupilsOwnFolder(lastFolder), false, {}, nullptr};
    const QString folder = DropFolderFor(setting, pupilName);
    DropFolderReady ready = prepare(setting, folder);
    // The path comes from the opened folder, as preparing may have fallen back to the base. Braces
    // evaluate left to right, so it is read before the pointer is moved away.
    if (ready.problem.isEmpty() && ready.folder)
        return {ready.folder->path(), onlyThere, {}, std::move(ready.folder)};
    // The second value is false even when onlyThere was set, since the school's folder cannot be
    // used.
    return {DocumentsFolder(), false,
            QStringLiteral("Mape za poročila ni mogoče uporabiti: %1. Poročilo shrani v mapo Dokumenti in povej "
                           "učitelju.")
                .arg(ready.problem),
            nullptr};
}

}  // namespace kvizomat
