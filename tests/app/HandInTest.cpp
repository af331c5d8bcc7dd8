// SPDX-License-Identifier: GPL-3.0-or-later
// The school's drop folder made by the administrator's script the package
// ships, then used as the class uses it: two pupils save, each with an
// account of their own, one tries what the folder allows against the other,
// and a teacher reads the class.
#include "support/Accounts.h"
#include "support/QtPrinting.h"

#include "files/DurableWrite.h"
#include "files/FileNames.h"
#include "files/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kvizomat::test {
namespace {

constexpr char kTeachers[] = "kvzucitelji";

// Saves as the window does into the school's folder: the folder prepared,
// then the report written into what was opened. Answers where it went.
QString Save(const QString& setting, const QString& pupil)
{
    const DropFolderReady ready = PrepareDropFolder(setting, DropFolderFor(setting, pupil));
    if (!ready.folder)
        return QStringLiteral("problem: ") + ready.problem;
    const QString name = ProposedFileName(pupil);
    const WriteResult written = WriteReportFileIn(*ready.folder, name, "%PDF-1.3 " + pupil.toUtf8(),
                                                  ReportAccess::Teachers);
    return written.ok ? ready.folder->filePath(name) : written.errorText;
}

QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(ni prebrano)");
}

TEST(HandIn, TheAdministratorsRecipeKeepsPupilsApartAndTheTeacherReadsAll)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the recipe makes a group and gives folders to root";
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("getent group %1 >/dev/null || groupadd %1")
                                                           .arg(QString::fromLatin1(kTeachers))}),
              0);
    const std::optional<Account> pupil1 = TestAccount("kvzpupil1");
    const std::optional<Account> pupil2 = TestAccount("kvzpupil2");
    std::optional<Account> teacher = TestAccount("kvzteacher");
    ASSERT_TRUE(pupil1 && pupil2 && teacher);
    ASSERT_EQ(QProcess::execute(QStringLiteral("usermod"),
                                {QStringLiteral("-aG"), QString::fromLatin1(kTeachers), QStringLiteral("kvzteacher")}),
              0);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString drop = dir.filePath(QStringLiteral("kvizomat"));
    QProcess script;
    script.start(QStringLiteral("sh"), {QStringLiteral(KVIZOMAT_DROP_FOLDER_SCRIPT), drop,
                                        QString::fromLatin1(kTeachers), QStringLiteral("5.a"), QStringLiteral("5.b")});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const QString setting = drop + QStringLiteral("/{razred}");

    // Pupil 2 plants what the folder lets him: a class folder of his own, a
    // link to his home, a file under pupil 1's next name.
    EXPECT_EQ(As(*pupil2,
                 [&] {
                     const bool planted = QDir().mkdir(drop + QStringLiteral("/6.a"))
                                          && QFile::link(QStringLiteral("/tmp"), drop + QStringLiteral("/6.b"));
                     return planted ? QStringLiteral("ok") : QStringLiteral("not planted");
                 }),
              QStringLiteral("ok"));

    const QString ana = As(*pupil1, [&] { return Save(setting, QStringLiteral("Ana Novak 5.a")); });
    const QString bor = As(*pupil2, [&] { return Save(setting, QStringLiteral("Bor Kos 5.a")); });
    const QString eva = As(*pupil1, [&] { return Save(setting, QStringLiteral("Eva Zupan 6.a")); });
    const QString jan = As(*pupil1, [&] { return Save(setting, QStringLiteral("Jan Novak 6.b")); });
    EXPECT_EQ(ana, drop + QStringLiteral("/5.a/Ana Novak 5.a.pdf"));
    EXPECT_EQ(bor, drop + QStringLiteral("/5.a/Bor Kos 5.a.pdf"));
    // Not into pupil 2's folder or link: into the drop folder itself.
    EXPECT_EQ(eva, drop + QStringLiteral("/Eva Zupan 6.a.pdf"));
    EXPECT_EQ(jan, drop + QStringLiteral("/Jan Novak 6.b.pdf"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/Jan Novak 6.b.pdf")));

    // Pupil 2 against pupil 1's report: no listing, no reading, no renaming,
    // no removing, and the class folder is not his to change.
    const QString tries = As(*pupil2, [&] {
        QStringList done;
        if (QDir(drop + QStringLiteral("/5.a")).exists()
            && !QDir(drop + QStringLiteral("/5.a")).entryList(QDir::Files).isEmpty())
            done << QStringLiteral("listed");
        if (Read(ana) != QStringLiteral("(ni prebrano)"))
            done << QStringLiteral("read");
        if (QFile::rename(ana, drop + QStringLiteral("/5.a/moje.pdf")))
            done << QStringLiteral("renamed");
        if (QFile::remove(ana))
            done << QStringLiteral("removed");
        if (::chmod(QFile::encodeName(drop + QStringLiteral("/5.a")).constData(), 0777) == 0)
            done << QStringLiteral("opened the folder");
        if (QFile::remove(eva))
            done << QStringLiteral("removed from the drop folder");
        return done.join(u' ');
    });
    EXPECT_EQ(tries, QString());

    // The teacher lists the class and reads every report.
    EXPECT_EQ(As(*teacher,
                 [&] {
                     QStringList seen = QDir(drop + QStringLiteral("/5.a")).entryList(QDir::Files, QDir::Name);
                     for (const QString& path : {ana, bor, eva})
                         seen << Read(path);
                     return seen.join(u'|');
                 }),
              QStringLiteral("Ana Novak 5.a.pdf|Bor Kos 5.a.pdf|%PDF-1.3 Ana Novak 5.a|%PDF-1.3 Bor Kos 5.a|"
                             "%PDF-1.3 Eva Zupan 6.a"));
    // ... but changes none.
    EXPECT_EQ(As(*teacher, [&] { return QFile::remove(ana) ? QStringLiteral("removed") : QString(); }), QString());
}

}  // namespace
}  // namespace kvizomat::test
