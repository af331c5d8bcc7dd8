// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the report file: either the whole report under the chosen name or
// nothing at all, never a replaced file and never a leftover temporary.
#include "files/DurableWrite.h"
#include "files/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#if defined(__linux__)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kvizomat {
namespace {

QByteArray SamplePdf()
{
    // Binary content with zero bytes and every byte value, larger than one buffer.
    QByteArray bytes("%PDF-1.3\n");
    for (int i = 0; i < 200000; ++i)
        bytes.append(static_cast<char>(i % 256));
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    ASSERT_EQ(file.write(content), content.size());
}

class DurableWriteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString pathOf(const QString& name) const { return dir.filePath(name); }

    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(DurableWriteTest, WritesAllBytesUnderTheChosenNameAndNothingElse)
{
    // The dialog's name is used as it is: no extension is added.
    for (const QString& name : {QStringLiteral("Ime Priimek 4.b.pdf"), QStringLiteral("Žan Čebelica")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray pdf = SamplePdf();
        const WriteResult result = WriteReportFile(pathOf(name), pdf);
        EXPECT_TRUE(result.ok) << result.errorText.toStdString();
        EXPECT_TRUE(result.errorText.isEmpty());
        EXPECT_EQ(ReadAll(pathOf(name)), pdf);
        EXPECT_TRUE(QFileInfo(pathOf(name)).permissions() & QFileDevice::ReadOther);
    }
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Ime Priimek 4.b.pdf"), QStringLiteral("Žan Čebelica")}));
}

TEST_F(DurableWriteTest, ExistsOnlyForAFile)
{
    WriteFile(pathOf(QStringLiteral("a.pdf")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("b.pdf")));
    EXPECT_TRUE(ReportFileExists(pathOf(QStringLiteral("a.pdf"))));
    EXPECT_FALSE(ReportFileExists(pathOf(QStringLiteral("b.pdf"))));
    EXPECT_FALSE(ReportFileExists(pathOf(QStringLiteral("c.pdf"))));
}

// Every step recorded, then done for real: the data is synced while the file
// is still nameless to the pupil, the name comes only after, and the folder
// holding the name is synced last.
TEST_F(DurableWriteTest, WritesSyncsRenamesThenSyncsTheFolder)
{
    const QString chosen = pathOf(QStringLiteral("Ana.pdf"));
    const QByteArray pdf = SamplePdf();
    QStringList steps;
    DeviceWriter writer;
    writer.write = [&](QIODevice& device, const QByteArray& data) {
        steps << QStringLiteral("write");
        return device.write(data);
    };
    writer.syncData = [&](QFileDevice& file) {
        steps << QStringLiteral("sync");
        EXPECT_FALSE(QFileInfo::exists(chosen));
        EXPECT_EQ(file.size(), pdf.size()) << "synced before everything was written";
        return SyncFileData(file);
    };
    writer.rename = [&](const ReportFolder& folder, TemporaryReport& temp, const QString& name) {
        steps << QStringLiteral("rename");
        EXPECT_EQ(folder.filePath(name), chosen);
        return RenameWithoutReplacing(folder, temp, name);
    };
    writer.syncFolder = [&](const QString& folder) {
        steps << QStringLiteral("folder sync");
        EXPECT_EQ(QFileInfo(folder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
        EXPECT_EQ(ReadAll(chosen), pdf) << "the folder was synced before the report had its name";
        return SyncFolder(folder);
    };

    const WriteResult result = WriteReportFile(chosen, pdf, writer);

    EXPECT_TRUE(result.ok) << result.errorText.toStdString();
    EXPECT_EQ(steps, (QStringList{"write", "sync", "rename", "folder sync"}));
    EXPECT_EQ(ReadAll(chosen), pdf);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Ana.pdf")});
}

// The real sync steps on this machine's file system: they succeed on a real
// folder and file, and a missing folder is an error rather than a success.
TEST_F(DurableWriteTest, TheRealSyncStepsWorkHere)
{
    QTemporaryFile file(pathOf(QStringLiteral("x-XXXXXX")));
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("data"), 4);
    ASSERT_TRUE(file.flush());
    EXPECT_TRUE(SyncFileData(file));
    file.close();
    EXPECT_FALSE(SyncFileData(file)) << "a closed file has nothing to sync";
    EXPECT_TRUE(SyncFolder(dir.path()));
    EXPECT_FALSE(SyncFolder(pathOf(QStringLiteral("manjka"))));
}

// Each case prepares its own folder, may inject a writer, and must leave the
// folder exactly as prepared: no report, no temporary, no changed file.
TEST_F(DurableWriteTest, AFailedWriteLeavesTheFolderAsItWas)
{
    const QString ana = QStringLiteral("Ana.pdf");
    QString chosenPath;  // of the running case, for the writer that races it
    struct Case {
        const char* name;
        QString chosen;  // relative to the case's folder
        std::function<void(const QDir&)> prepare;
        DeviceWriter writer;  // empty: the default one
    };
    const Case cases[] = {
        {"a file of that name exists", ana, [&](const QDir& d) { WriteFile(d.filePath(ana), "earlier report"); }, {}},
        {"a folder of that name exists", ana, [&](const QDir& d) { d.mkdir(ana); }, {}},
        {"the folder is missing", QStringLiteral("manjka/") + ana, {}, {}},
        {"the file system refuses the name", QString(300, QLatin1Char('a')), {}, {}},
        {"the disk fills up half-way",
         ana,
         {},
         [](QIODevice& device, const QByteArray& data) -> qint64 {
             device.write(data.left(data.size() / 2));
             return -1;
         }},
        {"the writer stops short",
         ana,
         {},
         [](QIODevice& device, const QByteArray& data) { return device.write(data.left(100)); }},
        {"the data cannot be synced to the disk",
         ana,
         {},
         [] {
             DeviceWriter w;
             w.syncData = [](QFileDevice&) {
                 errno = EIO;
                 return false;
             };
             return w;
         }()},
        {"the sync fails without saying why",
         ana,
         {},
         [] {
             DeviceWriter w;
             w.syncData = [](QFileDevice&) { return false; };
             return w;
         }()},
        {"the folder cannot be synced after the rename",
         ana,
         {},
         [] {
             DeviceWriter w;
             w.syncFolder = [](const QString&) {
                 errno = EIO;
                 return false;
             };
             return w;
         }()},
        {"a file of that name appears while writing",
         ana,
         {},
         [&](QIODevice& device, const QByteArray& data) {
             WriteFile(chosenPath, "written meanwhile");
             return device.write(data);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDir folder(pathOf(QString::number(n++)));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        if (c.prepare)
            c.prepare(folder);
        chosenPath = folder.filePath(c.chosen);
        const auto listing = [&] {
            return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        };
        const QStringList before = listing();
        const QByteArray existing = ReadAll(chosenPath);

        const WriteResult result = WriteReportFile(chosenPath, SamplePdf(), c.writer);

        EXPECT_FALSE(result.ok);
        const QString prefix =
            QStringLiteral("Poročila ni bilo mogoče shraniti v »%1«: ").arg(QDir::toNativeSeparators(chosenPath));
        EXPECT_TRUE(result.errorText.startsWith(prefix)) << result.errorText.toStdString();
        EXPECT_GT(result.errorText.size(), prefix.size() + 3) << "no reason given";
        if (c.name == std::string("a file of that name appears while writing")) {
            EXPECT_EQ(ReadAll(chosenPath), "written meanwhile");
            EXPECT_EQ(listing(), QStringList{ana});
        } else {
            EXPECT_EQ(listing(), before);
            EXPECT_EQ(ReadAll(chosenPath), existing);
        }
    }
}

// Where the file system cannot make a file without a name, the hidden
// temporary file goes whatever fails after it exists: in a folder the pupil
// cannot list, nothing could ever clear it. A read-only share says so in the
// program's own words.
TEST_F(DurableWriteTest, AFailedWriteUnderAHiddenNameLeavesNoTemporaryFile)
{
    const auto failing = [](int error) {
        return [error](auto&&...) {
            errno = error;
            return false;
        };
    };
    struct Case {
        const char* name;
        DeviceWriter writer;
        const char* reason;
    } cases[] = {
        {"the write fails", {}, "na disku ni dovolj prostora"},
        {"the sync fails", {}, "napaka diska pri pisanju"},
        {"the share turns read-only before the rename", {}, "na ta disk ni mogoče pisati (samo za branje)"},
        {"the folder cannot be synced", {}, "napaka diska pri pisanju"},
    };
    cases[0].writer.write = [](QIODevice&, const QByteArray&) -> qint64 {
        errno = ENOSPC;
        return -1;
    };
    cases[1].writer.syncData = failing(EIO);
    cases[2].writer.rename = failing(EROFS);
    cases[3].writer.syncFolder = failing(EIO);
    int n = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDir folder(pathOf(QStringLiteral("skrita-%1").arg(n++)));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        c.writer.namedTemporary = true;
        const WriteResult result = WriteReportFile(folder.filePath(QStringLiteral("Ana.pdf")), SamplePdf(), c.writer);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// Root may write anywhere a permission bit would stop it, but sysfs refuses
// new files even to root: a folder that cannot be written, with no mount needed.
TEST_F(DurableWriteTest, AFolderThatRefusesNewFilesGivesItsReason)
{
#ifdef Q_OS_LINUX
    if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir())
        GTEST_SKIP() << "no sysfs";
    const QString path = QStringLiteral("/sys/kernel/Ana.pdf");
    const WriteResult result = WriteReportFile(path, SamplePdf());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(
        result.errorText.startsWith(QStringLiteral("Poročila ni bilo mogoče shraniti v »/sys/kernel/Ana.pdf«: ")))
        << result.errorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
#else
    GTEST_SKIP() << "needs sysfs";
#endif
}

// A drop folder (mode 333: pupils may write into it but not read it) cannot
// be opened to sync: the real folder step says so instead of claiming
// success, and the new entry is made durable through the file system.
TEST_F(DurableWriteTest, ADropFolderIsMadeDurableThroughItsFileSystem)
{
    const QString drop = pathOf(QStringLiteral("oddaja"));
    ASSERT_TRUE(QDir().mkpath(drop));
#ifdef Q_OS_LINUX
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(drop).constData(), 0333), 0);
    if (::geteuid() == 0) {
        // As a user the folder's mode applies to.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool refused = ::setgid(65534) == 0 && ::setuid(65534) == 0 && !SyncFolder(drop) && errno == EACCES;
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an unopened folder was taken as synced";
    }
#endif

    const QString chosen = drop + QStringLiteral("/Ana.pdf");
    const QByteArray pdf = SamplePdf();
    QStringList steps;
    DeviceWriter writer;
    writer.syncFolder = [&](const QString&) {
        steps << QStringLiteral("folder sync");
        errno = EACCES;
        return false;
    };
    writer.syncFileSystem = [&](const QString& file) {
        steps << QStringLiteral("file system sync");
        EXPECT_EQ(file, chosen);
        EXPECT_EQ(ReadAll(file), pdf);
        return SyncFileSystemOf(file);
    };
    const WriteResult result = WriteReportFile(chosen, pdf, writer);
    EXPECT_TRUE(result.ok) << result.errorText.toStdString();
    EXPECT_EQ(steps, (QStringList{"folder sync", "file system sync"}));
    EXPECT_EQ(ReadAll(chosen), pdf);

    // When that fails too, the report counts as not saved.
    writer.syncFileSystem = [](const QString&) {
        errno = EIO;
        return false;
    };
    const QString second = drop + QStringLiteral("/Bor.pdf");
    EXPECT_FALSE(WriteReportFile(second, pdf, writer).ok);
    EXPECT_FALSE(QFileInfo::exists(second));
}

// The common failures are named in the pupil's words, in Slovenian under
// any locale (the tests run under C.UTF-8).
TEST_F(DurableWriteTest, CommonFailuresAreNamedInSlovenian)
{
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "na disku ni dovolj prostora"},
#if defined(EDQUOT)
        {EDQUOT, "porabljen je ves prostor, ki vam je na disku dodeljen"},
#endif
        {EROFS, "na ta disk ni mogoče pisati (samo za branje)"},
        {EIO, "napaka diska pri pisanju"},
        {EFBIG, "datoteka je prevelika za ta disk"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const QString chosen = pathOf(QStringLiteral("%1.pdf").arg(n++));
        const int error = c.error;
        const WriteResult result = WriteReportFile(chosen, SamplePdf(), [error](QIODevice&, const QByteArray&) {
            errno = error;
            return qint64{-1};
        });
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.errorText.endsWith(QStringLiteral(": ") + QString::fromUtf8(c.reason)))
            << result.errorText.toStdString();
    }
    // The folder step's failure too.
    DeviceWriter folderFull;
    folderFull.syncFolder = [](const QString&) {
        errno = ENOSPC;
        return false;
    };
    EXPECT_TRUE(WriteReportFile(pathOf(QStringLiteral("x.pdf")), SamplePdf(), folderFull)
                    .errorText.endsWith(QStringLiteral(": na disku ni dovolj prostora")));
}

}  // namespace
}  // namespace kvizomat
