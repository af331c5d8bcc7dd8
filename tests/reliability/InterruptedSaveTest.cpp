// SPDX-License-Identifier: GPL-3.0-or-later
// A save killed half-way (kill -9, a power cut of the program) on a file
// system that cannot make unnamed temporary files, as FAT sticks and SMB and
// NFS shares cannot: what it leaves must be hidden and plainly the program's,
// and the next save into the folder clears it away.
//
// The refusal is injected: this test program puts its own open() and
// openat() in front of the C library's, which refuse O_TMPFILE while asked
// to, with the error such a file system gives.
#include "files/DurableWrite.h"
#include "files/FileNames.h"
#include "support/QtPrinting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<bool> refuseUnnamedFiles{false};

using OpenFunction = int (*)(const char*, int, ...);

int OpenThrough(const char* name, const char* path, int flags, va_list args)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(args, int));
    if (refuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    return real(path, flags, mode);
}

using OpenAtFunction = int (*)(int, const char*, int, ...);

int OpenAtThrough(const char* name, int folder, const char* path, int flags, va_list args)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        mode = static_cast<mode_t>(va_arg(args, int));
    if (refuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, name));
    return real(folder, path, flags, mode);
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = OpenAtThrough("openat", folder, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int openat64(int folder, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = OpenAtThrough("openat64", folder, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = OpenThrough("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const int fd = OpenThrough("open64", path, flags, args);
    va_end(args);
    return fd;
}

namespace kvizomat {
namespace {

const QByteArray kReport = "%PDF-1.4\n" + QByteArray(10 * 1024, 'x') + "\n%%EOF\n";

// Every entry of the folder, hidden ones too.
QStringList Entries(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// Saves the report in a child process that is killed between writing the
// bytes and giving them the report's name.
void SaveAndDieBeforeTheName(const QString& path, bool refuseUnnamed)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        refuseUnnamedFiles = refuseUnnamed;
        DeviceWriter writer;
        writer.syncData = [](QFileDevice&) {
            raise(SIGKILL);
            return false;
        };
        WriteReportFile(path, kReport, writer);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed: " << status;
}

bool CanMakeUnnamedFiles(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

TEST(InterruptedSave, WhatAKilledSaveLeavesIsHiddenAndTheNextSaveClearsItAway)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Where unnamed files can be made, nothing at all is left.
    if (CanMakeUnnamedFiles(dir.path())) {
        SaveAndDieBeforeTheName(dir.filePath(QStringLiteral("Ana Novak 5.a.pdf")), false);
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }

    // Where they cannot, one hidden file of the program's own with the bytes.
    SaveAndDieBeforeTheName(dir.filePath(QStringLiteral("Ana Novak 5.a.pdf")), true);
    const QStringList left = Entries(dir.path());
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    const QString leftover = left.constFirst();
    EXPECT_TRUE(leftover.startsWith(u'.')) << leftover.toStdString();
    EXPECT_TRUE(IsLeftoverTemporaryName(leftover)) << leftover.toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath(leftover)).size(), kReport.size());

    // The next save into the folder removes it once it is older than any save
    // takes; a younger one may be another computer's save in progress, and
    // names that only look like the program's are someone else's.
    QFile old(dir.filePath(leftover));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    const QStringList keep = {QStringLiteral(".kvizomat-Ab12cD.tmp"), QStringLiteral(".kvizomat-abc.tmp"),
                              QStringLiteral("kvizomat-Ab12cD.tmp"), QStringLiteral(".kvizomat-Ab12cD.tmp.pdf")};
    for (const QString& name : keep) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (name != keep.constFirst()) {
            ASSERT_TRUE(
                file.open(QIODevice::ReadWrite)
                && file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
    }
    refuseUnnamedFiles = true;
    const WriteResult saved = WriteReportFile(dir.filePath(QStringLiteral("Bor Kos 5.a.pdf")), kReport);
    refuseUnnamedFiles = false;
    ASSERT_TRUE(saved.ok) << saved.errorText.toStdString();
    QStringList expected = keep;
    expected << QStringLiteral("Bor Kos 5.a.pdf");
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
}

}  // namespace
}  // namespace kvizomat
