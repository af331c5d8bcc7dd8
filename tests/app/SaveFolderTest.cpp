// SPDX-License-Identifier: GPL-3.0-or-later
// Where the save dialog opens: the school's class folder, made from the
// pupil's name, or the pupil's own folder; and what happens when the school's
// folder cannot be used, or the folder the program started in is gone.
#include "support/Accounts.h"
#include "support/QtPrinting.h"
#include "support/RunningSheetFixture.h"

#include "files/DurableWrite.h"
#include "files/FileNames.h"
#include "files/SaveFolder.h"

#include <QStandardPaths>

#include <future>
#include <optional>

#if defined(Q_OS_LINUX)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kvizomat::test {
namespace {

TEST(DropFolderFor, TheClassAtTheEndOfTheNameFillsThePlaceholder)
{
    const struct {
        const char* setting;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/srv/kvizomat/{razred}", "Ana Novak 5.a", "/srv/kvizomat/5.a"},
        {"/srv/kvizomat/{razred}", "Ana Novak 5 A", "/srv/kvizomat/5.a"},
        {"/srv/kvizomat/{razred}/", "Žan Čeh 9.č", "/srv/kvizomat/9.č"},
        {"/srv/kvizomat/{razred}", "Nejc Kralj", "/srv/kvizomat/brez razreda"},
        {"/srv/kvizomat/{razred}", "../../etc 5.a", "/srv/kvizomat/5.a"},
        {"/srv/kvizomat/{razred}", "Ana ../5.a", "/srv/kvizomat/brez razreda"},
        {"/srv/{razred}/porocila-{razred}", "Ana Novak 5.b", "/srv/5.b/porocila-5.b"},
        {"/srv/kvizomat", "Ana Novak 5.a", "/srv/kvizomat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropFolderFor(QString::fromUtf8(c.setting), QString::fromUtf8(c.name)), QString::fromUtf8(c.folder))
            << c.setting << " " << c.name;
}

TEST(DropFolderRoot, TheSchoolsFolderBeforeTheFirstClass)
{
    const struct {
        const char* setting;
        const char* root;
    } cases[] = {
        {"/srv/kvizomat/{razred}", "/srv/kvizomat"},
        {"/srv/kvizomat/{razred}/porocila", "/srv/kvizomat"},
        {"/srv/kvizomat/razred-{razred}", "/srv/kvizomat"},
        {"/srv/kvizomat/", "/srv/kvizomat"},
#if defined(Q_OS_WIN)
        {"//streznik/kvizomat/{razred}", "//streznik/kvizomat"},
        {"C:/Porocila/{razred}", "C:/Porocila"},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropFolderRoot(QString::fromUtf8(c.setting)), QString::fromUtf8(c.root)) << c.setting;
}

#if defined(Q_OS_LINUX)
// Runs the check as a user without root's rights over files, as a pupil is.
QString AsPupil(const std::function<QString()>& check)
{
    if (geteuid() != 0)
        return check();
    return As({65534, 65534, {}}, check);
}

mode_t ModeOf(const QString& path)
{
    struct stat s {};
    ::lstat(QFile::encodeName(path).constData(), &s);
    return s.st_mode & 07777;
}

// Where the prepared folder leads, or the problem.
QString PreparedPath(const QString& setting, const QString& pupil)
{
    const DropFolderReady ready = PrepareDropFolder(setting, DropFolderFor(setting, pupil));
    return ready.folder ? ready.folder->path() : QStringLiteral("problem: ") + ready.problem;
}

// A drop folder every pupil may write into but none may list (1733), the
// administrator's. A class folder is used only when it is the school's;
// whatever a pupil made or planted there sends the report into the drop
// folder itself, and no pupil's save makes a folder there.
TEST(PrepareDropFolder, OnlyTheSchoolsClassFolderIsUsedInASharedDropFolder)
{
    const std::optional<Account> pupil1 = TestAccount("kvzpupil1");
    const std::optional<Account> pupil2 = TestAccount("kvzpupil2");
    const std::optional<Account> teacher = TestAccount("kvzteacher");
    if (!pupil1 || !pupil2 || !teacher)
        GTEST_SKIP() << "needs root to make the pupils' accounts";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString drop = dir.filePath(QStringLiteral("oddaja"));
    const QString setting = drop + QStringLiteral("/{razred}");
    const auto make = [](const QString& path, mode_t mode, uid_t owner) {
        const QByteArray native = QFile::encodeName(path);
        return ::mkdir(native.constData(), mode) == 0 && ::chmod(native.constData(), mode) == 0
               && ::chown(native.constData(), owner, 0) == 0;
    };
    ASSERT_TRUE(make(drop, 01733, 0));
    ASSERT_TRUE(make(drop + QStringLiteral("/5.a"), 03733, 0));
    // The school's folder need not be root's: its owner's class folders count.
    const QString teachers = dir.filePath(QStringLiteral("ucitelji"));
    ASSERT_TRUE(make(teachers, 01733, teacher->uid));
    ASSERT_TRUE(make(teachers + QStringLiteral("/5.a"), 01733, teacher->uid));
    // What pupil 1 makes himself in the drop folder.
    ASSERT_EQ(As(*pupil1,
                 [&] {
                     const bool made = QDir().mkdir(drop + QStringLiteral("/5.b"))
                                       && ::chmod(QFile::encodeName(drop + QStringLiteral("/5.b")).constData(), 0777)
                                              == 0
                                       && QDir().mkdir(teachers + QStringLiteral("/5.b"))
                                       && QFile::link(QStringLiteral("/tmp"), drop + QStringLiteral("/5.c"));
                     return made ? QStringLiteral("ok") : QStringLiteral("not made");
                 }),
              QStringLiteral("ok"));

    const struct {
        const char* what;
        QString setting;
        const char* pupil;
        QString path;
    } cases[] = {
        {"the administrator's class folder", setting, "Ana Novak 5.a", drop + QStringLiteral("/5.a")},
        {"the drop folder owner's class folder", teachers + QStringLiteral("/{razred}"), "Ana Novak 5.a",
         teachers + QStringLiteral("/5.a")},
        {"a class folder a pupil made", setting, "Ana Novak 5.b", drop},
        {"a pupil's folder in the teacher's drop folder", teachers + QStringLiteral("/{razred}"), "Ana Novak 5.b",
         teachers},
        {"a link a pupil planted", setting, "Ana Novak 5.c", drop},
        {"a missing class folder is not made", setting, "Ana Novak 6.a", drop},
        {"a folder below a pupil's class folder", setting + QStringLiteral("/porocila"), "Ana Novak 5.b", drop},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(As(*pupil2, [&] { return PreparedPath(c.setting, QString::fromUtf8(c.pupil)); }), c.path) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(drop + QStringLiteral("/6.a")));
}

// The report goes into the folder that was checked, even when its name leads
// elsewhere by the time it is written.
TEST(PrepareDropFolder, TheReportGoesIntoTheFolderThatWasChecked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drop = dir.filePath(QStringLiteral("oddaja"));
    ASSERT_TRUE(QDir().mkpath(drop + QStringLiteral("/5.a")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("drugje"))));
    const DropFolderReady ready = PrepareDropFolder(drop + QStringLiteral("/{razred}"), drop + QStringLiteral("/5.a"));
    ASSERT_TRUE(ready.folder) << ready.problem.toStdString();
    ASSERT_TRUE(QDir().rename(drop + QStringLiteral("/5.a"), drop + QStringLiteral("/prej")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("drugje")), drop + QStringLiteral("/5.a")));

    const WriteResult written = WriteReportFileIn(*ready.folder, QStringLiteral("Ana Novak 5.a.pdf"), "%PDF-1.3\n",
                                                  ReportAccess::Teachers);
    EXPECT_TRUE(written.ok) << written.errorText.toStdString();
    EXPECT_TRUE(QFileInfo::exists(drop + QStringLiteral("/prej/Ana Novak 5.a.pdf")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("drugje/Ana Novak 5.a.pdf"))));
}

// Only the teachers read a report in the school's folder, whatever the
// pupil's umask; elsewhere a report is as any new file, never wider.
TEST(ReportPermissions, TheSchoolsFolderGivesTheTeachersAndElsewhereTheUmaskDecides)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::shared_ptr<ReportFolder> folder = ReportFolder::Open(dir.path());
    ASSERT_TRUE(folder);
    const struct {
        const char* name;
        mode_t umask;
        ReportAccess access;
        bool named;
        mode_t mode;
    } cases[] = {
        {"a.pdf", 022, ReportAccess::Teachers, false, 0640}, {"b.pdf", 077, ReportAccess::Teachers, false, 0640},
        {"c.pdf", 002, ReportAccess::Teachers, true, 0640},  {"d.pdf", 027, ReportAccess::AsCreated, false, 0640},
        {"e.pdf", 077, ReportAccess::AsCreated, true, 0600}, {"f.pdf", 002, ReportAccess::AsCreated, false, 0664},
    };
    for (const auto& c : cases) {
        const mode_t before = ::umask(c.umask);
        DeviceWriter writer;
        writer.namedTemporary = c.named;
        const WriteResult written = WriteReportFileIn(*folder, QString::fromUtf8(c.name), "%PDF", c.access, writer);
        ::umask(before);
        EXPECT_TRUE(written.ok) << c.name << written.errorText.toStdString();
        EXPECT_EQ(ModeOf(dir.filePath(QString::fromUtf8(c.name))), c.mode) << c.name;
    }
}

TEST(PrepareDropFolder, WhyTheSchoolsFolderCannotBeUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString readOnly = dir.filePath(QStringLiteral("samo-branje"));
    ASSERT_TRUE(QDir().mkpath(readOnly + QStringLiteral("/5.a")));
    for (const QString& path : {readOnly, readOnly + QStringLiteral("/5.a")})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    const QString notMounted = dir.filePath(QStringLiteral("share"));
    const struct {
        const char* what;
        QString setting;
        const char* reason;
        QString notMade;  // must not be made
    } cases[] = {
        // A share that is not mounted must not turn into a local folder.
        {"the school's folder is missing", notMounted + QStringLiteral("/{razred}"), "ne obstaja",
         notMounted + QStringLiteral("/5.a")},
        {"a class folder is not made where others write", readOnly + QStringLiteral("/{razred}/x"),
         "ni dovoljeno pisati", readOnly + QStringLiteral("/5.a/x")},
        {"the class folder takes no file", readOnly + QStringLiteral("/{razred}"), "ni dovoljeno pisati", {}},
        {"a fixed folder that is missing", notMounted, "ne obstaja", notMounted},
    };
    for (const auto& c : cases) {
        const QString folder = DropFolderFor(c.setting, QStringLiteral("Ana Novak 5.a"));
        const QString reason = AsPupil([&] { return PrepareDropFolder(c.setting, folder).problem; });
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << c.what << ": " << reason.toStdString();
        if (!c.notMade.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.notMade)) << c.what;
        }
    }
}
#endif

TEST(CheckWithin, AFolderThatDoesNotAnswerInTimeIsNotWaitedFor)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const QString share = QStringLiteral("/srv/kvizomat/5.a");
    EXPECT_EQ(CheckWithin(
                  [released] {
                      released.wait();
                      return QString();
                  },
                  std::chrono::milliseconds(50), share),
              QStringLiteral("mapa »%1« se ne odziva").arg(QDir::toNativeSeparators(share)));
    release.set_value();
    EXPECT_EQ(CheckWithin([] { return QStringLiteral("ni"); }, std::chrono::seconds(30), share), QStringLiteral("ni"));
    EXPECT_EQ(CheckWithin([] { return QString(); }, std::chrono::seconds(30), share), QString());
}

class SaveFolderWindowTest : public RunningSheetTest {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        RunningSheetTest::SetUp();
    }
    void StartWith(const SchoolSettings& settings, const QString& name = QStringLiteral("ana novak 5.a"))
    {
        school = settings;
        MakeForm();
        StartByClick(name);
    }
    QString QuestionFolder(std::size_t i = 0) const
    {
        return i < dialogs.questions.size() ? dialogs.questions[i].folder : QStringLiteral("(no dialog)");
    }
};

TEST_F(SaveFolderWindowTest, TheDialogOpensInTheClassFolderMadeFromTheName)
{
    StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("{razred}")), false});
    Grade();
    EXPECT_EQ(QuestionFolder(), folder.filePath(QStringLiteral("5.a")));
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("5.a"))).isDir());
    EXPECT_FALSE(dialogs.questions[0].onlyThere);
    EXPECT_EQ(dialogs.questions[0].fileName, QStringLiteral("Ana Novak 5.a.pdf"));
    EXPECT_TRUE(dialogs.messages.empty());

    // A pupil without a class in the name: a folder the school can see.
    StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("{razred}")), true}, QStringLiteral("nejc kralj"));
    Grade();
    EXPECT_EQ(QuestionFolder(1), folder.filePath(QStringLiteral("brez razreda")));
    EXPECT_TRUE(dialogs.questions[1].onlyThere);
}

// The school's scale grades the sheet: the page's scale line gives its
// limits, and a machine without one keeps the program's own.
TEST_F(SaveFolderWindowTest, TheSchoolsScaleIsTheReportsScale)
{
    struct Case {
        const char* what;
        SchoolSettings settings;
        QByteArray present;  // one limit as the page's text writes it
        QByteArray absent;
    } cases[] = {
        {"the school's scale",
         {GradingScale{{500, 600, 750, 900}}, true, {}, false},
         "\\05050 \\045\\051",
         "\\05064 \\045\\051"},
        {"no school scale", {}, "\\05064 \\045\\051", "\\05050 \\045\\051"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = Path(QStringLiteral("lestvica-%1.pdf").arg(++n));
        StartWith(c.settings);
        dialogs.saveAnswers.push_back(path);
        Grade();
        QFile report(path);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << c.what;
        const QByteArray page = report.readAll();
        EXPECT_TRUE(page.contains("Kriterij ocenjevanja: Zadostno")) << c.what;
        EXPECT_TRUE(page.contains(c.present)) << c.what;
        EXPECT_FALSE(page.contains(c.absent)) << c.what;
    }
}

// After a refused name the pupil returns where the name was confirmed, but
// where the school keeps every report in its folder, always there.
TEST_F(SaveFolderWindowTest, AfterARefusedNameTheDialogOpensWhereTheNameWasConfirmed)
{
    // Outside the school's folder, where a taken name is refused.
    const QString elsewhere = folder.filePath(QStringLiteral("drugje"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("oddaja"))));
    QFile taken(QDir(elsewhere).filePath(QStringLiteral("ana.pdf")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    for (const bool onlyThere : {false, true}) {
        dialogs = {};
        StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("oddaja/{razred}")), onlyThere});
        dialogs.saveAnswers.push_back(taken.fileName());
        Grade();
        Grade();
        ASSERT_EQ(dialogs.questions.size(), 2u);
        EXPECT_EQ(QuestionFolder(1), onlyThere ? folder.filePath(QStringLiteral("oddaja/5.a")) : elsewhere)
            << onlyThere;
    }
}

// In the school's folder a taken name never stops a pupil who cannot see the
// names: the next free one is proposed, and saved once she confirms it.
// Nothing is replaced. Outside it a taken name is refused as it always was.
TEST_F(SaveFolderWindowTest, ATakenNameInTheSchoolsFolderProposesTheNextFreeOne)
{
    const QString classFolder = folder.filePath(QStringLiteral("5.a"));
    ASSERT_TRUE(QDir().mkpath(classFolder));
    const QDir d(classFolder);
    for (const char* taken : {"Ana Novak 5.a.pdf", "Ana Novak 5.a (2).pdf"}) {
        QFile file(d.filePath(QString::fromUtf8(taken)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("prej");
    }
    StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("{razred}")), true});
    dialogs.saveAnswers = {d.filePath(QStringLiteral("Ana Novak 5.a.pdf")),
                           d.filePath(QStringLiteral("Ana Novak 5.a (3).pdf"))};
    Grade();

    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[1].fileName, QStringLiteral("Ana Novak 5.a (3).pdf"));
    EXPECT_EQ(dialogs.questions[1].folder, classFolder);
    EXPECT_TRUE(dialogs.questions[1].onlyThere);
    EXPECT_EQ(dialogs.messages, std::vector<QString>());
    for (const char* taken : {"Ana Novak 5.a.pdf", "Ana Novak 5.a (2).pdf"}) {
        QFile file(d.filePath(QString::fromUtf8(taken)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "prej") << taken;
    }
    const QFileInfo saved(d.filePath(QStringLiteral("Ana Novak 5.a (3).pdf")));
    EXPECT_TRUE(saved.isFile());
#if !defined(Q_OS_WIN)
    // The teachers' rw-r----- is a POSIX mode; on Windows the report takes
    // the folder's ACL, which these bits do not show.
    EXPECT_EQ(saved.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
#endif
    EXPECT_FALSE(form->isVisible());
}

#if defined(Q_OS_LINUX)
// Anywhere in the school's folder a report is the teachers' to read, also
// where the pupil took the dialog herself; outside it the umask decides.
TEST_F(SaveFolderWindowTest, AReportAnywhereInTheSchoolsFolderIsTheTeachers)
{
    const QString outside = QDir(QDir::tempPath()).filePath(QStringLiteral("kvizomat-zunaj-%1.pdf").arg(getpid()));
    const struct {
        const char* what;
        QString chosen;
        mode_t mode;
    } cases[] = {
        {"the class folder", folder.filePath(QStringLiteral("5.a/Ana Novak 5.a.pdf")), 0640},
        {"the drop folder itself", folder.filePath(QStringLiteral("Ana Novak 5.a.pdf")), 0640},
        {"outside", outside, 0644},
    };
    const mode_t before = ::umask(022);
    for (const auto& c : cases) {
        StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("{razred}")), false});
        dialogs.saveAnswers = {c.chosen};
        Grade();
        EXPECT_EQ(ModeOf(c.chosen), c.mode) << c.what;
    }
    ::umask(before);
    QFile::remove(outside);
}
#endif

TEST(NextNumberedFileName, CountsOnAndKeepsTheNumberWhole)
{
    const QString longStem(260, u'ž');
    const struct {
        QString taken;
        QString next;
    } cases[] = {
        {QStringLiteral("Ana Novak 5.a.pdf"), QStringLiteral("Ana Novak 5.a (2).pdf")},
        {QStringLiteral("Ana Novak 5.a (2).pdf"), QStringLiteral("Ana Novak 5.a (3).pdf")},
        {QStringLiteral("Ana Novak 5.a (9).pdf"), QStringLiteral("Ana Novak 5.a (10).pdf")},
        {QStringLiteral("Ana (2) Novak.pdf"), QStringLiteral("Ana (2) Novak (2).pdf")},
        {QStringLiteral("porocilo"), QStringLiteral("porocilo (2).pdf")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextNumberedFileName(c.taken), c.next) << c.taken.toStdString();
    const QString shortened = NextNumberedFileName(ProposedFileName(longStem));
    EXPECT_LE(shortened.toUtf8().size(), 255);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("ž (2).pdf"))) << shortened.toStdString();
}

// Whatever the name box holds stays one file name in the school's folder,
// the proposed one and each numbered one after it.
TEST(SchoolFolderNames, WhatAPupilTypesStaysANameInTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drop = dir.filePath(QStringLiteral("oddaja"));
    ASSERT_TRUE(QDir().mkpath(drop + QStringLiteral("/5.a")));
    const QString setting = drop + QStringLiteral("/{razred}");
    const QString typed[] = {
        QStringLiteral("Ana: \"Novak\" 5.a"),
        QStringLiteral("../../etc/passwd 5.a"),
        QStringLiteral("..\\..\\x 5.a"),
        QStringLiteral("C:\\Ana 5.a"),
        QStringLiteral("Ana\x01\x1b[2J\nNovak 5.a"),
        QStringLiteral(".."),
        QString(100 * 1024, u'a') + QStringLiteral(" 5.a"),
    };
    int n = 0;
    for (const QString& text : typed) {
        const DropFolderReady ready = PrepareDropFolder(setting, DropFolderFor(setting, text));
        ASSERT_TRUE(ready.folder) << ready.problem.toStdString();
        const QString name = ProposedFileName(text);
        for (const QString& attempt : {name, NextNumberedFileName(name)}) {
            const WriteResult written = WriteReportFileIn(*ready.folder, attempt, "%PDF", ReportAccess::Teachers);
            EXPECT_TRUE(written.ok) << n << written.errorText.left(200).toStdString();
            EXPECT_TRUE(QFileInfo(ready.folder->filePath(attempt)).isFile()) << n;
        }
        ++n;
    }
    // Nothing anywhere but in the drop folder's own folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("oddaja")});
    EXPECT_EQ(QDir(drop).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("5.a"), QStringLiteral("brez razreda")}));
}

TEST_F(SaveFolderWindowTest, AFolderThatCannotBeUsedIsSaidAndDocumentsOpens)
{
    prepareDropFolder = [](const QString&, const QString&) {
        return DropFolderReady{QStringLiteral("mapa »x« se ne odziva"), nullptr};
    };
    StartWith({GradingScale{}, false, QStringLiteral("/srv/kvizomat/{razred}"), true});
    Grade();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              QStringLiteral("Mape za poročila ni mogoče uporabiti: mapa »x« se ne odziva. Poročilo shrani v mapo "
                             "Dokumenti in povej učitelju."));
    EXPECT_EQ(QuestionFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_FALSE(dialogs.questions[0].onlyThere);
    EXPECT_EQ(dialogs.questions[0].fileName, QStringLiteral("Ana Novak 5.a.pdf"));
}

// Without a school folder the dialog opens where the program was started,
// and in Documents once that folder is gone.
TEST_F(SaveFolderWindowTest, AStartFolderDeletedBeforeGradingOpensDocuments)
{
#if defined(Q_OS_WIN)
    // SetCurrentDirectory: "The current directory for a process is locked
    // while the process is executing", so the folder a pupil's program was
    // started in cannot go away under it there.
    GTEST_SKIP() << "Windows locks a process's current folder against removal while the process runs";
#endif
    const QString before = QDir::currentPath();
    const QString started = folder.filePath(QStringLiteral("zagnan"));
    ASSERT_TRUE(QDir().mkpath(started));
    ASSERT_TRUE(QDir::setCurrent(started));
    StartWith({});
    Grade();
    EXPECT_EQ(QuestionFolder(), started);
    ASSERT_TRUE(QDir(started).removeRecursively());
    Grade();
    QDir::setCurrent(before);
    EXPECT_EQ(QuestionFolder(1), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(dialogs.questions[1].fileName, QStringLiteral("Ana Novak 5.a.pdf"));
}

}  // namespace
}  // namespace kvizomat::test
