// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's folder as an attacker or an unlucky zip leaves it: FIFOs and
// sockets named ".pdf", links that lead nowhere, in a loop or to a folder,
// names that are not UTF-8 or hold a line break, reports saved without
// ".pdf", folders that cannot be listed, paths over the system's limit and
// small PDFs built to cost gigabytes or minutes. Nothing hangs, nothing is
// left out in silence, and the reading of one file is bounded.
#include "HostilePdf.h"
#include "OverviewTestSupport.h"
#include "ReaderWorker.h"
#include "ReportReader.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kvizomat::overview {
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
    ASSERT_EQ(::symlink("cev", root + "x.pdf"), 0);         // a FIFO behind a link
    ASSERT_EQ(::mkfifo(root + "cev.pdf", 0644), 0);           // and one named .pdf
    ASSERT_EQ(::symlink("/dev/null", root + "naprava.pdf"), 0);
    MakeSocket(root + "vticnica.pdf");
    ASSERT_EQ(::symlink("ni-je", root + "mrtva.pdf"), 0);
    ASSERT_EQ(::symlink("krog.pdf", root + "krog.pdf"), 0);
    ASSERT_EQ(::symlink("ni-je", root + "mrtva-povezava"), 0);  // not named .pdf: passed over
    WriteNative(root + "\xe8rka.pdf", Report("Cene Crka"));     // "črka" in CP1250
    WriteNative(root + "Ana Kos", Report("Ana Kos"));            // saved without ".pdf"
    WriteNative(root + "opombe.txt", "besedilo");
    WriteNative(root + "vrstica\n: PDF je šifriran.pdf", "x");
    WriteNative(root + "drugi/Bor.pdf", Report("Bor Kos"));
    ASSERT_EQ(::symlink("drugi", root + "povezana"), 0);   // the same folder twice
    ASSERT_EQ(::symlink("..", root + "drugi/nazaj"), 0);   // and a loop up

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
// whose entries cannot be looked at; and a path over the system's limit.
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
                  {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                   QStringLiteral(KVIZOMAT_PREGLED_PROGRAM), QStringLiteral("--csv"), csv, root});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(csv));
    for (const QString& line :
         {root + QStringLiteral("/zaprta/: mape ni mogoče prebrati: ni dovoljenja"),
          root + QStringLiteral("/slepa/: mape ni mogoče prebrati: ni dovoljenja"),
          root + QStringLiteral("/brez-vstopa/Dan.pdf: datoteke ni mogoče prebrati: ni dovoljenja"),
          QStringLiteral("mape ni mogoče prebrati: pot je predolga"),
          QStringLiteral("kvizomat-pregled: neprebranih map: 3; CSV je zapisan brez poročil v njih")})
        EXPECT_TRUE(err.contains(line)) << line.toStdString() << "\n" << err.toStdString();
    // Paths this deep are beyond what QDir removes.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), root});
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), root});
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
        const ReportReading after =
            ReadExtraction(readers[static_cast<std::size_t>(i)]->Extract(good).value_or(PageExtraction{}));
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
}  // namespace kvizomat::overview
