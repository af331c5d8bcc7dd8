// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the report when the disk or the folder works against the pupil: a
// folder that refuses writing, a disk that fills up part-way, a file that
// appears between the existence test and the write, and a name the file
// system refuses. Each must show the error, leave no partial or replaced
// file, and keep the sheet running with every answer so the pupil can save
// elsewhere. Real mounts are used where the test may make them (root with
// mount rights); otherwise those cases skip and the injected writer stands in.
#include "support/RunningSheetFixture.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace kvizomat::test {
namespace {

const QString kReportPrefix = QStringLiteral("Poročila ni bilo mogoče shraniti v »");

// A mount that lives as long as the object; empty reason means it is in place.
class ScopedMount {
public:
    ScopedMount() = default;
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount()
    {
#ifdef Q_OS_LINUX
        if (!target_.isEmpty())
            umount2(QFile::encodeName(target_).constData(), MNT_DETACH);
#endif
    }

    // The folder made read-only by a bind mount onto itself.
    QString MakeReadOnly(const QString& dir)
    {
#ifdef Q_OS_LINUX
        const QByteArray d = QFile::encodeName(dir);
        if (mount(d.constData(), d.constData(), nullptr, MS_BIND, nullptr) != 0)
            return Reason("bind mount");
        target_ = dir;
        if (mount(nullptr, d.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return Reason("read-only remount");
        return {};
#else
        Q_UNUSED(dir);
        return QStringLiteral("needs Linux mounts");
#endif
    }

    // A small tmpfs of its own, so that the disk can really fill up.
    QString MountSmallTmpfs(const QString& dir, const char* size)
    {
#ifdef Q_OS_LINUX
        const QByteArray options = QByteArray("size=") + size;
        if (mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) != 0)
            return Reason("tmpfs mount");
        target_ = dir;
        return {};
#else
        Q_UNUSED(dir);
        Q_UNUSED(size);
        return QStringLiteral("needs Linux mounts");
#endif
    }

private:
    static QString Reason(const char* what)
    {
#ifdef Q_OS_LINUX
        return QStringLiteral("%1 not allowed here: %2")
            .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
#else
        return QLatin1String(what);
#endif
    }

    QString target_;
};

class SavingFaultsTest : public RunningSheetTest {
protected:
    // One failed save: the message names the chosen file and a reason, the
    // folder holds exactly what it held before, and the sheet runs on.
    void ExpectRefusedSave(const QString& chosen, const QString& dir, const QStringList& entriesBefore)
    {
        dialogs.saveAnswers.push_back(chosen);
        Grade();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString message = dialogs.messages[0];
        EXPECT_TRUE(message.startsWith(kReportPrefix + QDir::toNativeSeparators(chosen) + u'«'))
            << message.toStdString();
        EXPECT_GT(message.size(), kReportPrefix.size() + chosen.size() + 5) << "no reason given";
        EXPECT_EQ(Entries(dir), entriesBefore) << "a partial, temporary or replaced file was left";
        ExpectSheetKept();
    }
};

// Faults brought in through the writer or the name; the first save fails,
// and a second save to a sound folder must still work.
TEST_F(SavingFaultsTest, InjectedFaultsShowTheErrorAndKeepTheSheet)
{
    struct Case {
        const char* what;
        QString chosenName;
        // Runs on the first write only; returns what the writer reports.
        std::function<qint64(QIODevice&, const QByteArray&, const QString& chosen)> firstWrite;
        QStringList entriesAfter;  // of the case's folder
    };
    const Case cases[] = {
        {"the folder refuses the write",
         "ana.pdf",
         [](QIODevice&, const QByteArray&, const QString&) -> qint64 { return -1; },
         {}},
        {"a file of that name appears between the test and the write",
         "ana.pdf",
         [](QIODevice& device, const QByteArray& data, const QString& chosen) {
             QFile intruder(chosen);
             if (!intruder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                 return qint64{-1};
             intruder.write("tuja datoteka");
             intruder.close();
             return device.write(data);
         },
         {"ana.pdf"}},
        {"a name longer than the file system allows", QString(300, u'a') + ".pdf", {}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = Path(QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString chosen = QDir(dir).filePath(c.chosenName);
        bool faulted = false;
        MakeForm([&](QIODevice& device, const QByteArray& data) {
            if (c.firstWrite && !std::exchange(faulted, true))
                return c.firstWrite(device, data, chosen);
            return device.write(data);
        });
        StartWithEveryAnswer();
        dialogs.messages.clear();

        ExpectRefusedSave(chosen, dir, c.entriesAfter);
        if (!c.entriesAfter.isEmpty()) {
            QFile intruder(chosen);
            ASSERT_TRUE(intruder.open(QIODevice::ReadOnly));
            EXPECT_EQ(intruder.readAll(), QByteArray("tuja datoteka")) << "the other file was replaced";
        }
        ExpectASecondChoiceSaves();
    }
}

// Root ignores permission bits, so a read-only mount stands for a folder the
// pupil may not write to; an ordinary user gets the permission bits.
TEST_F(SavingFaultsTest, AFolderWithoutWritePermission)
{
    const QString dir = Path(QStringLiteral("zaklenjena"));
    ASSERT_TRUE(QDir().mkpath(dir));
    ScopedMount mount;
#ifdef Q_OS_LINUX
    if (geteuid() == 0) {
        if (const QString reason = mount.MakeReadOnly(dir); !reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
    } else
#endif
    {
        ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    StartWithEveryAnswer();
    ExpectRefusedSave(QDir(dir).filePath(QStringLiteral("ana.pdf")), dir, {});
    ExpectASecondChoiceSaves();
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A tmpfs of 64 KiB with all but one 4 KiB page taken: the report, several
// pages long, fills the disk part-way through.
TEST_F(SavingFaultsTest, TheDiskFillsUpDuringTheWrite)
{
    const QString dir = Path(QStringLiteral("polna"));
    ASSERT_TRUE(QDir().mkpath(dir));
    ScopedMount mount;
    if (const QString reason = mount.MountSmallTmpfs(dir, "64k"); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    QFile filler(QDir(dir).filePath(QStringLiteral("zasedeno")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_EQ(filler.write(QByteArray(60 * 1024, 'x')), 60 * 1024);
    filler.close();

    StartWithEveryAnswer();
    ExpectRefusedSave(QDir(dir).filePath(QStringLiteral("ana.pdf")), dir, {QStringLiteral("zasedeno")});
    ExpectASecondChoiceSaves();
}

}  // namespace
}  // namespace kvizomat::test
