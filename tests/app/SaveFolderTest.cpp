// SPDX-License-Identifier: GPL-3.0-or-later
// Where the save dialog opens: the school's class folder, made from the
// pupil's name, or the pupil's own folder; and what happens when the school's
// folder cannot be used, or the folder the program started in is gone.
#include "support/QtPrinting.h"
#include "support/RunningSheetFixture.h"

#include "report/SaveFolder.h"

#include <QStandardPaths>

#include <future>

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
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const QByteArray answer =
            setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0 ? check().toUtf8() : "no user";
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], answer.constData(), answer.size());
        _exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    ::close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return QString::fromUtf8(answer);
}

mode_t ModeOf(const QString& path)
{
    struct stat s {};
    ::stat(QFile::encodeName(path).constData(), &s);
    return s.st_mode & 07777;
}

// The usual drop folder: every pupil may write into it, none may list it, and
// none may remove another's files (mode 1733). A class folder one pupil's save
// made must take the next pupil's report too.
TEST(PrepareDropFolder, AClassFolderIsMadeWhereEveryPupilMayWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString drop = dir.filePath(QStringLiteral("kvizomat"));
    ASSERT_TRUE(QDir().mkpath(drop));
    ASSERT_EQ(::chmod(QFile::encodeName(drop).constData(), 01733), 0);
    const QString setting = drop + QStringLiteral("/{razred}/porocila");
    const QString folder = DropFolderFor(setting, QStringLiteral("Ana Novak 5.a"));

    EXPECT_EQ(AsPupil([&] { return PrepareDropFolder(setting, folder); }), QString());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ModeOf(drop + QStringLiteral("/5.a")), 01733u);
    EXPECT_EQ(ModeOf(folder), 01733u);
    // Ready as it is for the next pupil.
    EXPECT_EQ(AsPupil([&] { return PrepareDropFolder(setting, folder); }), QString());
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
        {"a class folder cannot be made", readOnly + QStringLiteral("/{razred}/x"), "ni mogoče ustvariti",
         readOnly + QStringLiteral("/5.a/x")},
        {"the class folder takes no file", readOnly + QStringLiteral("/{razred}"), "ni dovoljeno pisati", {}},
        {"a fixed folder that is missing", notMounted, "ne obstaja", notMounted},
    };
    for (const auto& c : cases) {
        const QString folder = DropFolderFor(c.setting, QStringLiteral("Ana Novak 5.a"));
        const QString reason = AsPupil([&] { return PrepareDropFolder(c.setting, folder); });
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
    EXPECT_EQ(CheckWithin([released] { released.wait(); return QString(); }, std::chrono::milliseconds(50), share),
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
    StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("{razred}")), true},
              QStringLiteral("nejc kralj"));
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
        {"the school's scale", {GradingScale{{500, 600, 750, 900}}, true, {}, false}, "\\05050 \\045\\051",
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
    const QString elsewhere = folder.filePath(QStringLiteral("drugje"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile taken(QDir(elsewhere).filePath(QStringLiteral("ana.pdf")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    for (const bool onlyThere : {false, true}) {
        dialogs = {};
        StartWith({GradingScale{}, false, folder.filePath(QStringLiteral("{razred}")), onlyThere});
        dialogs.saveAnswers.push_back(taken.fileName());
        Grade();
        Grade();
        ASSERT_EQ(dialogs.questions.size(), 2u);
        EXPECT_EQ(QuestionFolder(1), onlyThere ? folder.filePath(QStringLiteral("5.a")) : elsewhere) << onlyThere;
    }
}

TEST_F(SaveFolderWindowTest, AFolderThatCannotBeUsedIsSaidAndDocumentsOpens)
{
    prepareDropFolder = [](const QString&, const QString&) { return QStringLiteral("mapa »x« se ne odziva"); };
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
