// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's folder as an attacker or an unlucky zip leaves it: FIFOs and
// sockets named ".pdf", links that lead nowhere, in a loop or to a folder,
// names that are not UTF-8 or hold a line break, reports saved without
// ".pdf", folders that cannot be listed, paths over the system's limit and
// small PDFs built to cost gigabytes or minutes. Nothing hangs, nothing is
// left out in silence, and the reading of one file is bounded.
#include "HostilePdf.h"
#include "OverviewTestSupport.h"
#include "reader/worker/ReaderProcess.h"
#include "reader/worker/ReportReader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kvizomat::reader {
namespace {

QByteArray Report(const char* name)
{
    return test::MakeReportIn(QLocale(QStringLiteral("sl_SI")), {.name = name}).pdf;
}

void WriteNative(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

void MakeSocket(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

std::vector<std::pair<QString, QString>> Named(const std::vector<SkippedFile>& skipped)
{
    std::vector<std::pair<QString, QString>> out;
    for (const SkippedFile& s : skipped)
        out.emplace_back(s.file, s.reason);
    return out;
}

// Every kind of entry a folder may hold, in one folder: what is read, what
// is named with its reason, and what is passed over.
TEST(HostileFolder, EveryEntryIsReadNamedOrPassedOver)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + "/razred/";
    ASSERT_EQ(::mkdir(root.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(root + "drugi", 0755), 0);
    ASSERT_EQ(::mkfifo(root + "cev", 0644), 0);
    ASSERT_EQ(::symlink("cev", root + "x.pdf"), 0);  // a FIFO behind a link
    ASSERT_EQ(::mkfifo(root + "cev.pdf", 0644), 0);  // and one named .pdf
    ASSERT_EQ(::symlink("/dev/null", root + "naprava.pdf"), 0);
    MakeSocket(root + "vticnica.pdf");
    ASSERT_EQ(::symlink("ni-je", root + "mrtva.pdf"), 0);
    ASSERT_EQ(::symlink("krog.pdf", root + "krog.pdf"), 0);
    ASSERT_EQ(::symlink("ni-je", root + "mrtva-povezava"), 0);  // not named .pdf: passed over
    WriteNative(root + "\xe8rka.pdf", Report("Cene Crka"));     // "črka" in CP1250
    WriteNative(root + "Ana Kos", Report("Ana Kos"));           // saved without ".pdf"
    WriteNative(root + "opombe.txt", "besedilo");
    WriteNative(root + "vrstica\n: PDF je šifriran.pdf", "x");
    WriteNative(root + "drugi/Bor.pdf", Report("Bor Kos"));
    ASSERT_EQ(::symlink("drugi", root + "povezana"), 0);  // the same folder twice
    ASSERT_EQ(::symlink("..", root + "drugi/nazaj"), 0);  // and a loop up

    const QString shown = dir.path() + QStringLiteral("/razred/");
    const FolderSearch search = FindReports({dir.path() + QStringLiteral("/razred")});
    EXPECT_TRUE(search.unreadableFolders.isEmpty());
    EXPECT_EQ(search.skippedFolders, 0);
    QStringList files;
    for (const ReportSource& s : search.files)
        files << s.shownPath.mid(shown.size());
    EXPECT_EQ(files, (QStringList{"Ana Kos", "\\xe8rka.pdf", "drugi/Bor.pdf", "vrstica\\x0a: PDF je šifriran.pdf"}));
    const std::vector<std::pair<QString, QString>> expected{
        {shown + "cev.pdf", "ni navadna datoteka"},
        {shown + "krog.pdf", "povezava vodi v krog"},
        {shown + "mrtva.pdf", "povezava kaže na datoteko, ki ne obstaja"},
        {shown + "naprava.pdf", "ni navadna datoteka"},
        {shown + "vticnica.pdf", "ni navadna datoteka"},
        {shown + "x.pdf", "ni navadna datoteka"},
    };
    EXPECT_EQ(Named(search.skipped), expected);

    const ClassReading reading = ReadReports(search.files);
    QStringList names;
    for (const ReportRecord& r : reading.records)
        names << r.name;
    EXPECT_EQ(names, (QStringList{"Ana Kos", "Cene Crka", "Bor Kos"}));
    ASSERT_EQ(reading.skipped.size(), 1u);
    EXPECT_EQ(reading.skipped[0].reason, QStringLiteral("datoteka je poškodovana ali ni PDF"));
    ::unlink(root + "\xe8rka.pdf");  // a name QDir cannot remove
}

// A report reached under a second name (a hard link, a symbolic link, one
// not named ".pdf") is read once, and each other name is named with the
// first, as a copy is: on standard error among the copies.
TEST(HostileFolder, ASecondNameOfAReportIsNamed)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + "/razred/";
    ASSERT_EQ(::mkdir(root.constData(), 0755), 0);
    WriteNative(root + "Ana.pdf", Report("Ana Kos"));
    ASSERT_EQ(::link(root + "Ana.pdf", root + "trda.pdf"), 0);
    ASSERT_EQ(::symlink("Ana.pdf", root + "mehka.pdf"), 0);
    ASSERT_EQ(::symlink("Ana.pdf", root + "povezava"), 0);

    const QString shown = dir.path() + QStringLiteral("/razred/");
    const FolderSearch search = FindReports({dir.path() + QStringLiteral("/razred")});
    ASSERT_EQ(search.files.size(), 1u);
    EXPECT_EQ(search.files[0].shownPath, shown + "Ana.pdf");
    EXPECT_TRUE(search.skipped.empty());
    const QString same = QStringLiteral("ista datoteka kot »%1Ana.pdf«").arg(shown);
    EXPECT_EQ(Named(search.sameFiles), (std::vector<std::pair<QString, QString>>{{shown + "mehka.pdf", same},
                                                                                 {shown + "povezava", same},
                                                                                 {shown + "trda.pdf", same}}));

    QProcess program;
    program.start(QStringLiteral(KVIZOMAT_PREGLED_PROGRAM),
                  {QStringLiteral("--csv"), dir.filePath(QStringLiteral("r.csv")), shown});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()),
              shown + "mehka.pdf: " + same + "\n" + shown + "povezava: " + same + "\n" + shown + "trda.pdf: " + same
                  + "\nkvizomat-pregled: kopij: 3, vsako poročilo je šteto enkrat\n");
    EXPECT_EQ(QString::fromUtf8(test::ReadFile(dir.filePath(QStringLiteral("r.csv")))).count(QStringLiteral("\r\n")),
              2);
}

// The pupil's program writes its report into ".kvizomat-XXXXXX.tmp" before
// giving it its name; one left behind by a program killed on the way holds
// the report's bytes but is passed over in silence. Names that only look
// alike are read as any file starting like a PDF.
TEST(HostileFolder, ThePupilsLeftoverTemporaryFilesArePassedOver)
{
    const struct {
        const char* name;
        bool read;
    } cases[] = {
        {".kvizomat-a1B2c3.tmp", false}, {"kvizomat-Zz09aa.tmp", false},  // the earlier name, without the dot
        {".kvizomat-a1B2c.tmp", true},   {".kvizomat-a1_2c3.tmp", true},     {".kvizomat-a1B2c3d.tmp", true},
        {"x.kvizomat-a1B2c3.tmp", true}, {".kvizomat-a1B2c3.tmp.pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteNative(QFile::encodeName(dir.path()) + '/' + c.name, Report("Ana Kos"));
        const FolderSearch search = FindReports({dir.path()});
        EXPECT_EQ(search.files.size(), c.read ? 1u : 0u);
        EXPECT_TRUE(search.skipped.empty());
    }
}

// A tree deeper than the descriptors a process may hold open: the walk
// holds one folder open at a time, so the report at the bottom of 2,000
// folders is found under a limit of 1,024 descriptors.
TEST(HostileFolder, ADeepTreeIsWalkedWithFewDescriptors)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    {
        int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(::mkdirat(fd, "d", 0755), 0) << i;
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            ASSERT_GE(next, 0) << i;
            fd = next;
        }
        const QByteArray report = Report("Ana Kos");
        const int file = ::openat(fd, "Ana.pdf", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_EQ(::write(file, report.constData(), static_cast<std::size_t>(report.size())), report.size());
        ::close(file);
        ::close(fd);
    }
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit few = before;
    few.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const FolderSearch search = FindReports({dir.path()});
    ::setrlimit(RLIMIT_NOFILE, &before);

    EXPECT_TRUE(search.skipped.empty()) << search.skipped.front().reason.toStdString();
    ASSERT_EQ(search.files.size(), 1u);
    EXPECT_TRUE(search.files[0].shownPath.endsWith(QStringLiteral("/d/d/Ana.pdf")));
    EXPECT_EQ(search.files[0].shownPath.count(QStringLiteral("/d")), 2000);
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
}

// A FIFO opened by the reader itself, past the walk (it was a file when the
// walk saw it), is refused, not waited on.
TEST(HostileFolder, ReaderNeverWaitsOnAFifo)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("cev.pdf")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    EXPECT_EQ(ExtractFileWords(fifo).reason, QStringLiteral("ni navadna datoteka"));
    const ClassReading reading = ReadReports({{QFile::decodeName(fifo), QStringLiteral("cev.pdf"), fifo}});
    ASSERT_EQ(reading.skipped.size(), 1u);
    EXPECT_EQ(reading.skipped[0].reason, QStringLiteral("ni navadna datoteka"));
}

// Run as a user the permissions apply to: a folder that cannot be entered,
// one that can be entered but not listed, and one that can be listed but
// whose entries cannot be looked at; a report that cannot be read; and a
// path over the system's limit.
TEST(HostileFolder, WhatCannotBeListedIsNamedAndTheCsvStillWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString root = dir.filePath(QStringLiteral("razred"));
    test::WriteFile(root + QStringLiteral("/Ana.pdf"), Report("Ana Kos"));
    test::WriteFile(root + QStringLiteral("/zaprta/Bor.pdf"), Report("Bor Kos"));
    test::WriteFile(root + QStringLiteral("/slepa/Cene.pdf"), Report("Cene Kos"));
    test::WriteFile(root + QStringLiteral("/brez-vstopa/Dan.pdf"), Report("Dan Kos"));
    test::WriteFile(root + QStringLiteral("/zaklenjena.pdf"), Report("Eva Kos"));
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/zaklenjena.pdf")).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/zaprta")).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/slepa")).constData(), 0311), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/brez-vstopa")).constData(), 0644), 0);
    // 200 nested folders of 30 letters each: far over the 4096 bytes of a path.
    {
        const int base = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
        int fd = base;
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(::mkdirat(fd, "globoko-globoko-globoko-globok", 0755), 0);
            const int next = ::openat(fd, "globoko-globoko-globoko-globok", O_RDONLY | O_DIRECTORY);
            if (fd != base)
                ::close(fd);
            fd = next;
        }
        ::close(fd);
        ::close(base);
    }
    const QString out = dir.filePath(QStringLiteral("izhod"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0777), 0);
    const QString csv = out + QStringLiteral("/razred.csv");
    QProcess program;
    program.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                   QStringLiteral("--clear-groups"), QStringLiteral(KVIZOMAT_PREGLED_PROGRAM), QStringLiteral("--csv"),
                   csv, root});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(csv));
    for (const QString& line :
         {root + QStringLiteral("/zaprta/: mape ni mogoče prebrati: ni dovoljenja"),
          root + QStringLiteral("/slepa/: mape ni mogoče prebrati: ni dovoljenja"),
          root + QStringLiteral("/brez-vstopa/Dan.pdf: datoteke ni mogoče prebrati: ni dovoljenja\n"),
          root + QStringLiteral("/zaklenjena.pdf: datoteke ni mogoče prebrati: ni dovoljenja za branje\n"),
          QStringLiteral("mape ni mogoče prebrati: pot je predolga"),
          QStringLiteral("kvizomat-pregled: neprebranih map: 3; CSV je zapisan brez poročil v njih")})
        EXPECT_TRUE(err.contains(line)) << line.toStdString() << "\n" << err.toStdString();
    // Paths this deep are beyond what QDir removes.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), root});
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), root});
}

// An account of the test's own, made once: pupils and a teacher of a school.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

Account EnsureAccount(const char* name)
{
    if (!::getpwnam(name))
        QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("--no-create-home"), QStringLiteral("--user-group"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(name)});
    const passwd* entry = ::getpwnam(name);
    EXPECT_TRUE(entry) << name;
    return entry ? Account{entry->pw_uid, entry->pw_gid} : Account{};
}

// Runs a command as the account; its exit code, and standard error in err.
int RunAs(const Account& account, const QStringList& command, QString* err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(account.uid), QStringLiteral("--regid=%1").arg(account.gid),
                        QStringLiteral("--init-groups")}
                + command);
    if (!p.waitForFinished(60000))
        return -1;
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// A drop folder that two pupils have tried to turn to their own ends, read
// by a teacher's account. Every report says who handed it in (the account
// that owns its file), so a report one pupil saved under a classmate's name
// stands out; a class folder a pupil made is named; a link a pupil planted
// that leads out of the folder is named and not followed, to a folder or to
// a file; the teacher's own link to an archive elsewhere is followed.
TEST(SchoolFolder, HandInsAreNamedByAccountAndPupilsLinksOutAreNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make the school's accounts";
    const Account pupil1 = EnsureAccount("kvzpupil1");
    const Account pupil2 = EnsureAccount("kvzpupil2");
    const Account teacher = EnsureAccount("kvzteacher");
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString drop = dir.filePath(QStringLiteral("oddaja"));
    const QString outside = dir.filePath(QStringLiteral("drugje"));
    const QString archive = dir.filePath(QStringLiteral("arhiv"));
    const QString sources = dir.filePath(QStringLiteral("viri"));
    for (const QString& folder : {drop + QStringLiteral("/5.a"), outside, archive, sources})
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& folder : {drop, drop + QStringLiteral("/5.a")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(archive).constData(), teacher.uid, teacher.gid), 0);
    test::WriteFile(outside + QStringLiteral("/Zunaj.pdf"), Report("Zunaj Kos 5.c"));
    test::WriteFile(outside + QStringLiteral("/Tuje.pdf"), Report("Tuja Kos 5.a"));
    test::WriteFile(archive + QStringLiteral("/Lani.pdf"), Report("Lani Kos 5.a"));
    for (const char* name : {"Ana Kos 5.a", "Bor Zupan 5.a", "Cene Mak 5.b"})
        test::WriteFile(sources + u'/' + QString::fromLatin1(name) + QStringLiteral(".pdf"), Report(name));
    // Pupil 1's own attempt under Bor's name: another sheet, another time.
    test::WriteFile(sources + QStringLiteral("/ponarejeno.pdf"),
                    test::MakeReportIn(QLocale(QStringLiteral("sl_SI")),
                                       {.name = QStringLiteral("Bor Zupan 5.a"),
                                        .seed = 2,
                                        .now = QDateTime(QDate(2026, 3, 14), QTime(16, 0, 0))})
                        .pdf);
    const auto source = [&](const char* name) {
        return sources + u'/' + QString::fromLatin1(name) + QStringLiteral(".pdf");
    };
    const QString cp = QStringLiteral("cp");
    ASSERT_EQ(RunAs(pupil1, {cp, source("Ana Kos 5.a"), drop + QStringLiteral("/5.a/Ana Kos 5.a.pdf")}), 0);
    ASSERT_EQ(RunAs(pupil2, {cp, source("Bor Zupan 5.a"), drop + QStringLiteral("/5.a/Bor Zupan 5.a.pdf")}), 0);
    // Pupil 1 hands in under Bor's name too, makes a class folder of his
    // own, and links a class and a classmate's report name out of the folder.
    ASSERT_EQ(RunAs(pupil1, {cp, source("ponarejeno"), drop + QStringLiteral("/5.a/Bor Zupan 5.a (2).pdf")}), 0);
    ASSERT_EQ(RunAs(pupil1, {QStringLiteral("mkdir"), drop + QStringLiteral("/5.b")}), 0);
    ASSERT_EQ(RunAs(pupil1, {cp, source("Cene Mak 5.b"), drop + QStringLiteral("/5.b/Cene Mak 5.b.pdf")}), 0);
    ASSERT_EQ(RunAs(pupil1, {QStringLiteral("ln"), QStringLiteral("-s"), outside, drop + QStringLiteral("/5.c")}), 0);
    ASSERT_EQ(RunAs(pupil1, {QStringLiteral("ln"), QStringLiteral("-s"), outside + QStringLiteral("/Tuje.pdf"),
                             drop + QStringLiteral("/5.a/Tuja Kos 5.a.pdf")}),
              0);
    // A link of a pupil's inside the folder is followed as any other.
    ASSERT_EQ(RunAs(pupil2,
                    {QStringLiteral("ln"), QStringLiteral("-s"), QStringLiteral("5.a"), drop + QStringLiteral("/5.d")}),
              0);
    // The teacher links last year's class in.
    ASSERT_EQ(RunAs(teacher, {QStringLiteral("ln"), QStringLiteral("-s"), archive, drop + QStringLiteral("/lani")}), 0);

    const QString out = dir.filePath(QStringLiteral("izhod"));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(::chown(QFile::encodeName(out).constData(), teacher.uid, teacher.gid), 0);
    const QString csv = out + QStringLiteral("/razred.csv");
    QString err;
    EXPECT_EQ(RunAs(teacher,
                    {QStringLiteral(KVIZOMAT_PREGLED_PROGRAM), QStringLiteral("--vsi-poskusi"), QStringLiteral("--csv"),
                     csv, drop},
                    &err),
              0)
        << err.toStdString();
    const QString realOutside = QFileInfo(outside).canonicalFilePath();
    for (const QString& line :
         {drop + QStringLiteral("/5.b/: mapa »5.b« ni šolska: lastnik je kvzpupil1\n"),
          drop + QStringLiteral("/5.c: povezava drugega računa vodi iz mape: ") + realOutside + u'\n',
          drop + QStringLiteral("/5.a/Tuja Kos 5.a.pdf: povezava drugega računa vodi iz mape: ") + realOutside
              + QStringLiteral("/Tuje.pdf\n"),
          drop + QStringLiteral("/5.d/: mapa »5.d« ni šolska: je povezava, lastnik je kvzpupil2\n")})
        EXPECT_TRUE(err.contains(line)) << line.toStdString() << "\n" << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("lani"))) << err.toStdString();

    // Name and Oddal of each row.
    QStringList rows;
    const QStringList lines =
        QString::fromUtf8(test::ReadFile(csv).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const qsizetype owner = lines[0].split(u';').indexOf(QStringLiteral("Oddal"));
    ASSERT_GE(owner, 0) << lines[0].toStdString();
    for (const QString& line : lines.mid(1))
        rows << line.split(u';').first() + u'|' + line.split(u';').value(owner);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Ana Kos 5.a|kvzpupil1"), QStringLiteral("Bor Zupan 5.a|kvzpupil1"),
                                 QStringLiteral("Bor Zupan 5.a|kvzpupil2"), QStringLiteral("Cene Mak 5.b|kvzpupil1"),
                                 QStringLiteral("Lani Kos 5.a|root")}));
}

// The overview started with a descriptor its own parent left open (not
// close-on-exec): its reader keeps only its socket (standard input and
// output) and standard error.
TEST(HostileFolder, TheReaderInheritsNoOtherDescriptor)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("vejitev.pdf")), test::XObjectFanOut());
    const int extra = ::open(QFile::encodeName(dir.filePath(QStringLiteral("odprta"))).constData(),
                             O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(extra, 0);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KVIZOMAT_READER_SECONDS"), QStringLiteral("600"));
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([extra] { ::dup2(extra, 5); });  // without close-on-exec
    program.start(QStringLiteral(KVIZOMAT_PREGLED_PROGRAM),
                  {QStringLiteral("--csv"), dir.filePath(QStringLiteral("r.csv")), dir.path()});
    ASSERT_TRUE(program.waitForStarted());
    ::close(extra);
    const auto descriptors = [](qint64 pid) {
        QStringList fds =
            QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        std::sort(fds.begin(), fds.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return fds;
    };
    // The reader is the overview's child that runs kvizomat-bralec; once it
    // has spent a quarter of a second on the slow file, it is past loading
    // its libraries (each open for a moment while it starts).
    const auto reader = [&program]() -> qint64 {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QByteArray stat = test::ReadFile(QStringLiteral("/proc/%1/stat").arg(entry));
            const qsizetype close = stat.lastIndexOf(") ");
            if (close < 0 || !stat.contains("(kvizomat-bralec)"))
                continue;
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            const long long ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();  // utime + stime
            if (fields.value(1).toLongLong() == program.processId() && ticks >= ::sysconf(_SC_CLK_TCK) / 4)
                return entry.toLongLong();
        }
        return 0;
    };
    qint64 pid = 0;
    QElapsedTimer clock;
    clock.start();
    while ((pid = reader()) == 0 && clock.elapsed() < 30000 && program.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_NE(pid, 0) << "no reader started";
    EXPECT_TRUE(descriptors(program.processId()).contains(QStringLiteral("5")));
    EXPECT_EQ(descriptors(pid), (QStringList{"0", "1", "2"}));
    program.kill();
    program.waitForFinished();
}

TEST(HostileFolder, NothingFoundIsSaid)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("opombe.txt")), "besedilo");
    QProcess program;
    program.start(QStringLiteral(KVIZOMAT_PREGLED_PROGRAM),
                  {QStringLiteral("--csv"), dir.filePath(QStringLiteral("r.csv")), dir.path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.readAllStandardError(), QByteArray("kvizomat-pregled: V mapi ni poročil\n"));
}

// What the worker says as it dies (an allocator's "Out of memory") never
// reaches the overview's standard error, where each line names a file.
TEST(HostileFolder, StandardErrorNamesOnlyFiles)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("Ana.pdf")), Report("Ana Kos"));
    test::WriteFile(dir.filePath(QStringLiteral("xref.pdf")), test::HugeXrefTable());
    QProcess program;
    program.start(QStringLiteral(KVIZOMAT_PREGLED_PROGRAM),
                  {QStringLiteral("--csv"), dir.filePath(QStringLiteral("r.csv")), dir.path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    const QString named = dir.filePath(QStringLiteral("xref.pdf: "));
    EXPECT_TRUE(err == named + MemoryLimitReason() + u'\n' || err == named + TimeLimitReason() + u'\n')
        << err.toStdString();
}

// Each of these small files took gigabytes or minutes when read in one
// process; in the worker each ends within the watchdog with its reason, and
// the worker started again reads a report after it. Each file has its own
// worker, all at once, so the suite waits for the slowest only; the report
// is read after them, one worker at a time.
TEST(HostileFolder, FilesThatCostGigabytesOrMinutesEndWithinTheLimits)
{
    QTemporaryDir dir;
    const QByteArray good = QFile::encodeName(dir.filePath(QStringLiteral("dobra.pdf")));
    test::WriteFile(QFile::decodeName(good), Report("Ana Kos"));
    struct Outcome {
        QString reason;
        qint64 milliseconds = 0;
    };
    const ReaderLimits limits;
    const QList<test::HostilePdf> pdfs = test::HostilePdfs();
    std::vector<std::unique_ptr<ReaderProcess>> readers;
    std::vector<std::future<Outcome>> outcomes;
    for (const test::HostilePdf& pdf : pdfs) {
        EXPECT_LT(pdf.bytes.size(), kMaxReportBytes) << pdf.name;
        const QByteArray path = QFile::encodeName(dir.filePath(QString::fromLatin1(pdf.name)));
        test::WriteFile(QFile::decodeName(path), pdf.bytes);
        ReaderProcess& reader = *readers.emplace_back(std::make_unique<ReaderProcess>(limits));
        outcomes.push_back(std::async(std::launch::async, [&reader, path] {
            QElapsedTimer clock;
            clock.start();
            QString reason = reader.Extract(path).value_or(PageExtraction{}).reason;
            return Outcome{std::move(reason), clock.elapsed()};
        }));
    }
    for (qsizetype i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(pdfs[i].name);
        const Outcome out = outcomes[static_cast<std::size_t>(i)].get();
        EXPECT_TRUE(out.reason == TimeLimitReason() || out.reason == MemoryLimitReason()) << out.reason.toStdString();
        // Loosely: a file the watchdog failed to end would take minutes.
        EXPECT_LT(out.milliseconds, limits.wallTime.count() + 3000);
    }
    for (qsizetype i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(pdfs[i].name);
        const ReportReading after = ReadExtraction(
            readers[static_cast<std::size_t>(i)]->Extract(good).value_or(PageExtraction{}));
        EXPECT_EQ(after.record ? after.record->name : after.reason, QStringLiteral("Ana Kos"));
    }
}

// Cancel kills the worker in the middle of a file, long before its watchdog.
TEST(HostileFolder, CancelStopsAFileBeingRead)
{
    QTemporaryDir dir;
    const QString slow = dir.filePath(QStringLiteral("vejitev.pdf"));
    test::WriteFile(dir.filePath(QStringLiteral("dobra.pdf")), Report("Ana Kos"));
    test::WriteFile(slow, test::XObjectFanOut());
    ReaderLimits patient;
    patient.wallTime = std::chrono::minutes(10);
    patient.cpuSeconds = 600;

    ReadingCancel cancel;
    std::mutex mutex;
    std::condition_variable firstRead;
    bool started = false;
    std::thread teacher([&] {
        std::unique_lock lock(mutex);
        firstRead.wait(lock, [&] { return started; });
        cancel.Cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const ClassReading reading = ReadReports(
        {{dir.filePath(QStringLiteral("dobra.pdf")), QStringLiteral("dobra.pdf"), {}},
         {slow, QStringLiteral("vejitev.pdf"), {}}},
        [&](int) {
            {
                std::lock_guard lock(mutex);
                started = true;
            }
            firstRead.notify_one();
            return true;
        },
        &cancel, patient);
    teacher.join();
    EXPECT_TRUE(reading.cancelled);
    EXPECT_EQ(reading.records.size(), 1u);
    EXPECT_LT(clock.elapsed(), 60000);
}

}  // namespace
}  // namespace kvizomat::reader
