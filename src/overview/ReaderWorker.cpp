// SPDX-License-Identifier: GPL-3.0-or-later
// One request is the length and the bytes of a path; one answer is the
// length and the bytes of the extraction. The worker and its parent are the
// same build on the same machine, so everything goes in native order.
#include "ReaderWorker.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define KVIZOMAT_SPAWN_CLOSES_FROM 1
#endif

extern char** environ;
#endif

#ifndef KVIZOMAT_READER_INSTALLED
#define KVIZOMAT_READER_INSTALLED "/usr/libexec/kvizomat/kvizomat-bralec"
#endif
#ifndef KVIZOMAT_READER_RELATIVE
#define KVIZOMAT_READER_RELATIVE "../libexec/kvizomat/kvizomat-bralec"
#endif

#if defined(_WIN32)
#define KVIZOMAT_PROGRAM_SUFFIX ".exe"
#else
#define KVIZOMAT_PROGRAM_SUFFIX ""
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KVIZOMAT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVIZOMAT_ADDRESS_SANITIZER 1
#endif
#endif

namespace kvizomat::overview {

namespace {

QString& ProgramOverride()
{
    static QString program;
    return program;
}

QString StartReason() { return QStringLiteral("datoteke ni mogoče brati: bralnika kvizomat-bralec ni mogoče zagnati"); }
QString SearchStartReason() { return QStringLiteral("bralnika kvizomat-bralec ni mogoče zagnati"); }

// A request starts with what it asks for.
constexpr char kReadRequest = 'R';
constexpr char kSearchRequest = 'S';

// A wait of at most a minute at a time, rounded up: a search has no deadline,
// and the wait is repeated until the deadline anyway.
int WaitMilliseconds(std::chrono::milliseconds left)
{
    return static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), 60'000)) + 1;
}

// A search's answer, once per reading: Qt's own stream does.
QByteArray EncodeSearch(const FolderSearch& search)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<quint32>(search.files.size());
    for (const ReportSource& f : search.files)
        out << f.path << f.shownPath << f.native;
    const auto named = [&out](const std::vector<SkippedFile>& list) {
        out << static_cast<quint32>(list.size());
        for (const SkippedFile& s : list)
            out << s.file << s.reason;
    };
    out << search.unreadableFolders;
    named(search.skipped);
    out << static_cast<qint32>(search.skippedFolders);
    named(search.sameFiles);
    return bytes;
}

std::optional<FolderSearch> DecodeSearch(const QByteArray& bytes)
{
    QDataStream in(bytes);
    FolderSearch search;
    // Each entry takes some bytes, so a count beyond the answer's size is garbled.
    const auto count = [&in, &bytes]() -> std::optional<quint32> {
        quint32 n = 0;
        in >> n;
        if (in.status() != QDataStream::Ok || n > static_cast<quint32>(bytes.size()))
            return std::nullopt;
        return n;
    };
    const auto named = [&](std::vector<SkippedFile>& list) {
        const std::optional<quint32> n = count();
        if (!n)
            return false;
        for (quint32 i = 0; i < *n && in.status() == QDataStream::Ok; ++i) {
            SkippedFile s;
            in >> s.file >> s.reason;
            list.push_back(std::move(s));
        }
        return in.status() == QDataStream::Ok;
    };
    const std::optional<quint32> files = count();
    if (!files)
        return std::nullopt;
    for (quint32 i = 0; i < *files && in.status() == QDataStream::Ok; ++i) {
        ReportSource f;
        in >> f.path >> f.shownPath >> f.native;
        search.files.push_back(std::move(f));
    }
    in >> search.unreadableFolders;
    if (!named(search.skipped))
        return std::nullopt;
    qint32 skippedFolders = 0;
    in >> skippedFolders;
    search.skippedFolders = skippedFolders;
    if (!named(search.sameFiles) || in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return search;
}

QByteArray EncodeFolders(const QStringList& folders)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << folders;
    return bytes;
}

std::optional<QStringList> DecodeFolders(const QByteArray& bytes)
{
    QDataStream in(bytes);
    QStringList folders;
    in >> folders;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return folders;
}

// The answer is the extraction's plain memory: the reason's length and the
// word count, then each word's box and text length, then the reason and all
// the texts one after another, as UTF-16. A QDataStream would turn each of a
// page's few hundred words to big-endian and back, character by character,
// and check its status word by word.
struct WireWord {
    double left, top, right, bottom;
    std::uint32_t length;
    std::uint32_t unused = 0;  // no padding of undefined bytes on the wire
};
static_assert(sizeof(WireWord) == 4 * sizeof(double) + 2 * sizeof(std::uint32_t));

template <typename T>
void Append(QByteArray& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray Encode(const PageExtraction& extraction)
{
    qsizetype textUnits = extraction.reason.size();
    for (const PageWord& w : extraction.words)
        textUnits += w.text.size();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(2 * sizeof(std::uint32_t) + extraction.words.size() * sizeof(WireWord))
                  + textUnits * 2);
    Append(bytes, static_cast<std::uint32_t>(extraction.reason.size()));
    Append(bytes, static_cast<std::uint32_t>(extraction.words.size()));
    for (const PageWord& w : extraction.words)
        Append(bytes, WireWord{w.left, w.top, w.right, w.bottom, static_cast<std::uint32_t>(w.text.size()), 0});
    bytes.append(reinterpret_cast<const char*>(extraction.reason.utf16()), extraction.reason.size() * 2);
    for (const PageWord& w : extraction.words)
        bytes.append(reinterpret_cast<const char*>(w.text.utf16()), w.text.size() * 2);
    return bytes;
}

// Every length is checked against what arrived, so a short or garbled answer
// is refused, never read past.
std::optional<PageExtraction> Decode(const QByteArray& bytes)
{
    const char* at = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    const auto take = [&](void* to, std::size_t size) {
        if (size > left)
            return false;
        if (size == 0)  // a page without words: no boxes, and memcpy takes no null pointer
            return true;
        std::memcpy(to, at, size);
        at += size;
        left -= size;
        return true;
    };
    std::uint32_t reasonLength = 0;
    std::uint32_t count = 0;
    if (!take(&reasonLength, sizeof reasonLength) || !take(&count, sizeof count) || count > kMaxPageWords)
        return std::nullopt;
    std::vector<WireWord> boxes(count);
    if (!take(boxes.data(), count * sizeof(WireWord)))
        return std::nullopt;
    const auto text = [&](std::uint32_t length, QString& to) {
        if (length > left / 2)
            return false;
        to = QString(reinterpret_cast<const QChar*>(at), static_cast<qsizetype>(length));
        at += std::size_t{length} * 2;
        left -= std::size_t{length} * 2;
        return true;
    };
    PageExtraction extraction;
    if (!text(reasonLength, extraction.reason))
        return std::nullopt;
    extraction.words.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const WireWord& b = boxes[i];
        PageWord& w = extraction.words[i];
        if (!text(b.length, w.text))
            return std::nullopt;
        w.left = b.left;
        w.top = b.top;
        w.right = b.right;
        w.bottom = b.bottom;
    }
    if (left != 0)
        return std::nullopt;
    return extraction;
}

#if defined(_WIN32)

// The worker's end of the pipe: plain blocking reads and writes, repeated
// until size bytes went through.
template <typename Step>
bool Whole(int fd, char* data, std::size_t size, Step step)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    while (size > 0) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!step(handle, data, chunk, &n) || n == 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool ReadAllBlocking(int fd, char* data, std::size_t size)
{
    return Whole(fd, data, size,
                 [](HANDLE h, char* d, DWORD chunk, DWORD* n) { return ::ReadFile(h, d, chunk, n, nullptr) != FALSE; });
}

bool WriteAllBlocking(int fd, const char* data, std::size_t size)
{
    return Whole(fd, const_cast<char*>(data), size, [](HANDLE h, char* d, DWORD chunk, DWORD* n) {
        return ::WriteFile(h, d, chunk, n, nullptr) != FALSE;
    });
}

// CPU time as the job object counts it, in units of 100 ns.
qint64 UserTime(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    return static_cast<qint64>((static_cast<quint64>(user.dwHighDateTime) << 32) | user.dwLowDateTime);
}

void CloseIfOpen(void*& handle)
{
    if (handle) {
        ::CloseHandle(static_cast<HANDLE>(handle));
        handle = nullptr;
    }
}

#else

// Repeats a read or write step until size bytes went through it.
template <typename Step>
bool Whole(char* data, std::size_t size, Step step)
{
    while (size > 0) {
        const ssize_t n = step(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAllBlocking(int fd, const char* data, std::size_t size)
{
    return Whole(const_cast<char*>(data), size,
                 [fd](char* d, std::size_t n) { return ::send(fd, d, n, MSG_NOSIGNAL); });
}

bool ReadAllBlocking(int fd, char* data, std::size_t size)
{
    return Whole(data, size, [fd](char* d, std::size_t n) { return ::read(fd, d, n); });
}

// Each file gets cpuSeconds more than the worker has used so far.
void LimitOwnCpuForNextFile(int cpuSeconds)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    rlimit cpu{};
    ::getrlimit(RLIMIT_CPU, &cpu);
    const rlim_t used = static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
    rlim_t soft = used + static_cast<rlim_t>(cpuSeconds);
    if (cpu.rlim_max != RLIM_INFINITY && soft > cpu.rlim_max)
        soft = cpu.rlim_max;
    cpu.rlim_cur = soft;
    ::setrlimit(RLIMIT_CPU, &cpu);
}

#endif

}  // namespace

ReaderLimits ReaderLimitsFromEnvironment()
{
    ReaderLimits limits;
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("KVIZOMAT_READER_SECONDS", &ok);
    if (ok && seconds > 0 && seconds <= 3600) {
        limits.cpuSeconds = seconds;
        limits.wallTime = std::chrono::seconds(seconds);
    }
    return limits;
}

QString TimeLimitReason() { return QStringLiteral("branje je preseglo omejitev časa"); }
QString MemoryLimitReason() { return QStringLiteral("branje je preseglo omejitev pomnilnika"); }

void SetReaderProgram(const QString& path)
{
    ProgramOverride() = path;
}

QString ReaderProgram()
{
    if (!ProgramOverride().isEmpty())
        return ProgramOverride();
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        for (const QString& candidate :
             {dir + QStringLiteral("/kvizomat-bralec" KVIZOMAT_PROGRAM_SUFFIX),
              dir + QStringLiteral("/" KVIZOMAT_READER_RELATIVE KVIZOMAT_PROGRAM_SUFFIX)})
            if (QFileInfo(candidate).isExecutable())
                return candidate;
    }
    return QStringLiteral(KVIZOMAT_READER_INSTALLED);
}

#if defined(_WIN32)

ReadingCancel::ReadingCancel() : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

ReadingCancel::~ReadingCancel()
{
    CloseIfOpen(event_);
}

void ReadingCancel::Cancel()
{
    cancelled_.store(true);
    if (event_)
        ::SetEvent(static_cast<HANDLE>(event_));
}

// The worker runs in a job object that holds its limits (committed memory,
// user-mode CPU time) and kills it when the job's handle closes, so it never
// outlives the overview. It is started suspended and only resumed once it is
// in the job. Its standard input and output are the client end of a pipe that
// has one instance, opened here before the worker starts: no other process
// can connect to it.
bool ReaderProcess::Start()
{
    static std::atomic<unsigned> serial{0};
    const std::wstring name = L"\\\\.\\pipe\\kvizomat-bralec-" + std::to_wstring(::GetCurrentProcessId()) + L"-"
                              + std::to_wstring(serial++) + L"-" + std::to_wstring(::GetTickCount64());
    const HANDLE server = ::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64 * 1024, 64 * 1024, 0,
        nullptr);
    if (server == INVALID_HANDLE_VALUE)
        return false;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE client =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    const HANDLE ioEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const auto fail = [&] {
        for (HANDLE h : {server, client, job, ioEvent})
            if (h && h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
        return false;
    };
    if (client == INVALID_HANDLE_VALUE || !job || !ioEvent)
        return fail();

    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME
                                              | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE
                                              | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = qint64{limits_.cpuSeconds} * 10'000'000;
    limits.ProcessMemoryLimit = static_cast<SIZE_T>(limits_.memoryBytes);
    if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return fail();

    // Only the pipe is handed down to the worker.
    SIZE_T listSize = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<char> list(listSize);
    const auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    HANDLE inheritedHandles[] = {client};
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &listSize))
        return fail();
    const bool listed = ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inheritedHandles,
                                                    sizeof inheritedHandles, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = client;
    startup.StartupInfo.hStdOutput = client;
    startup.lpAttributeList = attributes;
    const std::wstring program = QDir::toNativeSeparators(ReaderProgram()).toStdWString();
    std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(limits_.memoryBytes) + L" "
                               + std::to_wstring(limits_.cpuSeconds);
    PROCESS_INFORMATION started{};
    const bool created = listed
                         && ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                             CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                                             nullptr, nullptr, &startup.StartupInfo, &started);
    ::DeleteProcThreadAttributeList(attributes);
    if (!created)
        return fail();
    ::CloseHandle(client);
    if (!::AssignProcessToJobObject(job, started.hProcess)) {
        ::TerminateProcess(started.hProcess, 1);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
        ::CloseHandle(server);
        ::CloseHandle(job);
        ::CloseHandle(ioEvent);
        return false;
    }
    ::ResumeThread(started.hThread);
    ::CloseHandle(started.hThread);
    process_ = started.hProcess;
    job_ = job;
    pipe_ = server;
    ioEvent_ = ioEvent;
    return true;
}

void ReaderProcess::Stop()
{
    if (process_) {
        ::TerminateProcess(static_cast<HANDLE>(process_), 1);
        ::WaitForSingleObject(static_cast<HANDLE>(process_), INFINITE);
    }
    CloseIfOpen(process_);
    CloseIfOpen(pipe_);
    CloseIfOpen(job_);
    CloseIfOpen(ioEvent_);
}

bool ReaderProcess::Running() const
{
    return process_ != nullptr;
}

// Each request gets cpuSeconds more than the worker has used so far; the job
// checks its processes against the new limit from now on.
void ReaderProcess::LimitCpuForNextRequest(int cpuSeconds)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    if (!::QueryInformationJobObject(static_cast<HANDLE>(job_), JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits, nullptr))
        return;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        UserTime(static_cast<HANDLE>(process_)) + qint64{cpuSeconds} * 10'000'000;
    ::SetInformationJobObject(static_cast<HANDLE>(job_), JobObjectExtendedLimitInformation, &limits,
                              sizeof limits);
}

// A request is a path: it fits the pipe's buffer, so the write completes
// whether or not the worker is reading yet, and fails once it has ended.
bool ReaderProcess::WriteAll(const char* data, std::size_t size)
{
    const HANDLE pipe = static_cast<HANDLE>(pipe_);
    while (size > 0) {
        OVERLAPPED io{};
        io.hEvent = static_cast<HANDLE>(ioEvent_);
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!::WriteFile(pipe, data, chunk, nullptr, &io) && ::GetLastError() != ERROR_IO_PENDING)
            return false;
        if (!::GetOverlappedResult(pipe, &io, &n, TRUE) || n == 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

ReaderProcess::Wait ReaderProcess::ReadExactly(char* data, std::size_t size,
                                               std::chrono::steady_clock::time_point deadline)
{
    const HANDLE pipe = static_cast<HANDLE>(pipe_);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Wait::TimedOut;
        OVERLAPPED io{};
        io.hEvent = static_cast<HANDLE>(ioEvent_);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!::ReadFile(pipe, data, chunk, nullptr, &io) && ::GetLastError() != ERROR_IO_PENDING)
            return Wait::Closed;
        const HANDLE wake = cancel_ ? static_cast<HANDLE>(cancel_->WakeHandle()) : nullptr;
        const HANDLE waits[] = {io.hEvent, wake};
        const DWORD woke =
            ::WaitForMultipleObjects(wake ? 2 : 1, waits, FALSE, static_cast<DWORD>(WaitMilliseconds(left)));
        DWORD n = 0;
        if (woke != WAIT_OBJECT_0) {
            // The worker is ended after this, so what the read still brings
            // is dropped; it must finish before the buffer goes.
            ::CancelIoEx(pipe, &io);
            ::GetOverlappedResult(pipe, &io, &n, TRUE);
            if (woke == WAIT_OBJECT_0 + 1)
                return Wait::Cancelled;
            return woke == WAIT_TIMEOUT ? Wait::TimedOut : Wait::Closed;
        }
        if (!::GetOverlappedResult(pipe, &io, &n, FALSE) || n == 0)
            return Wait::Closed;
        if (cancel_ && cancel_->IsCancelled())
            return Wait::Cancelled;
        data += n;
        size -= n;
    }
    return Wait::Ready;
}

// Why the worker ended while reading: killed by the watchdog, or by the job
// once it had used its CPU time, is time; anything else (an allocation
// refused under the memory limit) is memory.
QString ReaderProcess::ReasonForEnd(bool timedOut)
{
    const HANDLE process = static_cast<HANDLE>(process_);
    bool outOfTime = timedOut;
    if (process) {
        if (timedOut)
            ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, INFINITE);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        if (::QueryInformationJobObject(static_cast<HANDLE>(job_), JobObjectExtendedLimitInformation, &limits,
                                        sizeof limits, nullptr)
            && UserTime(process) >= limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart)
            outOfTime = true;
    }
    Stop();
    return outOfTime ? TimeLimitReason() : MemoryLimitReason();
}

namespace {

bool PrepareWorker(const ReaderLimits&)
{
    // No error dialogs for a file that crashes the worker: it simply ends.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    return true;
}

// The overview sets the worker's CPU limit for each file on its job.
void LimitOwnCpuForNextFile(int) {}

}  // namespace

#else


ReadingCancel::ReadingCancel()
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        pipe_[0] = pipe_[1] = -1;
}

ReadingCancel::~ReadingCancel()
{
    for (int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

void ReadingCancel::Cancel()
{
    cancelled_.store(true);
    if (pipe_[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(pipe_[1], &wake, 1);
    }
}

bool ReaderProcess::Start()
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    const QByteArray program = ReaderProgram().toLocal8Bit();
    const QByteArray memory = QByteArray::number(limits_.memoryBytes);
    const QByteArray cpu = QByteArray::number(limits_.cpuSeconds);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(memory.constData()),
                    const_cast<char*>(cpu.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
#if !defined(KVIZOMAT_ADDRESS_SANITIZER)
    // A file that ends the worker makes poppler or the allocator say so on
    // the way ("Out of memory"); the overview's standard error names files,
    // one a line, and the reason reaches it as the answer. The sanitized
    // build keeps the worker's reports.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#endif
#if defined(KVIZOMAT_SPAWN_CLOSES_FROM)
    // Nothing else the overview was started with (a descriptor its own
    // parent left open) reaches the worker: it keeps its socket and stderr.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (error != 0) {
        ::close(pair[0]);
        return false;
    }
    pid_ = pid;
    socket_ = pair[0];
    return true;
}

void ReaderProcess::Stop()
{
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
}

ReaderProcess::Wait ReaderProcess::ReadExactly(char* data, std::size_t size,
                                               std::chrono::steady_clock::time_point deadline)
{
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Wait::TimedOut;
        pollfd fds[2] = {{socket_, POLLIN, 0}, {cancel_ ? cancel_->WakeHandle() : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, WaitMilliseconds(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::Closed;
        if (cancel_ && cancel_->IsCancelled())
            return Wait::Cancelled;
        if (ready == 0)
            continue;
        const ssize_t n = ::recv(socket_, data, size, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return Wait::Closed;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return Wait::Ready;
}

// Why the worker ended while reading: killed by the watchdog or by its CPU
// limit is time; anything else (an allocation refused under the address
// space limit aborts or faults) is memory.
QString ReaderProcess::ReasonForEnd(bool timedOut)
{
    if (pid_ > 0 && timedOut)
        ::kill(pid_, SIGKILL);
    int status = 0;
    if (pid_ > 0) {
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    ::close(socket_);
    socket_ = -1;
    if (timedOut || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        return TimeLimitReason();
    return MemoryLimitReason();
}

bool ReaderProcess::Running() const
{
    return pid_ > 0;
}

bool ReaderProcess::WriteAll(const char* data, std::size_t size)
{
    return WriteAllBlocking(socket_, data, size);
}

// The worker sets its own CPU limit for each request (LimitOwnCpuForNextFile).
void ReaderProcess::LimitCpuForNextRequest(int) {}

namespace {

bool PrepareWorker([[maybe_unused]] const ReaderLimits& limits)
{
#if !defined(KVIZOMAT_SPAWN_CLOSES_FROM)
    // Where the spawn cannot close what the overview inherited, the worker
    // closes it itself before it reads anything.
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (int fd = STDERR_FILENO + 1; fd < (most > 0 ? most : 1024); ++fd)
        ::close(fd);
#endif
#if defined(__linux__)
    // Never outlive the overview, whatever file is being read.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return false;
#endif
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#if !defined(KVIZOMAT_ADDRESS_SANITIZER)
    // AddressSanitizer reserves terabytes of address space for its shadow, so
    // under it the watchdog alone bounds a file.
    const rlimit memory{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    return true;
}

}  // namespace

#endif

namespace {

template <typename Write>
bool SendFrameWith(const QByteArray& payload, Write write)
{
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    return write(reinterpret_cast<const char*>(&length), sizeof length)
           && write(payload.constData(), static_cast<std::size_t>(payload.size()));
}

}  // namespace

ReaderProcess::ReaderProcess(ReaderLimits limits, const ReadingCancel* cancel)
    : limits_(limits), cancel_(cancel)
{
}

ReaderProcess::~ReaderProcess()
{
    Stop();
}

bool ReaderProcess::SendFrame(const QByteArray& payload)
{
    return SendFrameWith(payload, [this](const char* data, std::size_t size) { return WriteAll(data, size); });
}

ReaderProcess::Answer ReaderProcess::Ask(const QByteArray& request, std::chrono::steady_clock::time_point deadline)
{
    if (!SendFrame(request))
        return {Wait::Closed, {}};
    std::uint32_t length = 0;
    Wait wait = ReadExactly(reinterpret_cast<char*>(&length), sizeof length, deadline);
    QByteArray payload;
    if (wait == Wait::Ready) {
        // An answer this long is no answer: the worker is ended as if out of time.
        if (length > 64u * 1024 * 1024)
            return {Wait::TimedOut, {}};
        payload.resize(static_cast<qsizetype>(length));
        wait = ReadExactly(payload.data(), length, deadline);
    }
    return {wait, std::move(payload)};
}

std::optional<PageExtraction> ReaderProcess::Extract(const QByteArray& nativePath)
{
    if (cancel_ && cancel_->IsCancelled())
        return std::nullopt;
    if (!Running() && !Start())
        return PageExtraction{{}, StartReason()};
    LimitCpuForNextRequest(limits_.cpuSeconds);
    const Answer answer = Ask(kReadRequest + nativePath, std::chrono::steady_clock::now() + limits_.wallTime);
    switch (answer.wait) {
    case Wait::Cancelled: Stop(); return std::nullopt;
    case Wait::TimedOut: return PageExtraction{{}, ReasonForEnd(true)};
    case Wait::Closed: return PageExtraction{{}, ReasonForEnd(false)};
    case Wait::Ready: break;
    }
    std::optional<PageExtraction> extraction = Decode(answer.payload);
    if (!extraction) {
        Stop();
        return PageExtraction{{}, MemoryLimitReason()};
    }
    return extraction;
}

std::optional<FolderSearch> ReaderProcess::Search(const QStringList& folders)
{
    const auto failed = [&folders](const QString& reason) {
        FolderSearch search;
        search.unreadableFolders = folders;
        search.failure = reason;
        return search;
    };
    if (cancel_ && cancel_->IsCancelled())
        return std::nullopt;
    if (!Running() && !Start())
        return failed(SearchStartReason());
    LimitCpuForNextRequest(kSearchCpuSeconds);
    const Answer answer = Ask(kSearchRequest + EncodeFolders(folders), std::chrono::steady_clock::time_point::max());
    switch (answer.wait) {
    case Wait::Cancelled: Stop(); return std::nullopt;
    case Wait::TimedOut: return failed(ReasonForEnd(true));
    case Wait::Closed: return failed(ReasonForEnd(false));
    case Wait::Ready: break;
    }
    std::optional<FolderSearch> search = DecodeSearch(answer.payload);
    if (!search) {
        Stop();
        return failed(MemoryLimitReason());
    }
    return search;
}

std::optional<FolderSearch> SearchFolders(const QStringList& folders, const ReadingCancel* cancel)
{
    ReaderProcess reader(ReaderLimitsFromEnvironment(), cancel);
    return reader.Search(folders);
}

int ServeReader(int fd, const ReaderLimits& limits, const std::function<void(const QByteArray&)>& beforeListing)
{
    if (!PrepareWorker(limits))
        return 1;
    KeepPopplerReady();
    const auto write = [fd](const char* data, std::size_t size) { return WriteAllBlocking(fd, data, size); };
    for (;;) {
        std::uint32_t length = 0;
        if (!ReadAllBlocking(fd, reinterpret_cast<char*>(&length), sizeof length) || length == 0
            || length > 1024 * 1024)
            return 0;
        QByteArray request(static_cast<qsizetype>(length), '\0');
        if (!ReadAllBlocking(fd, request.data(), length))
            return 0;
        const char kind = request[0];
        request.remove(0, 1);
        QByteArray answer;
        if (kind == kReadRequest) {
            LimitOwnCpuForNextFile(limits.cpuSeconds);
            PageExtraction extraction;
            try {
                extraction = ExtractFileWords(request);
            } catch (const std::bad_alloc&) {
                extraction = {{}, MemoryLimitReason()};
            }
            answer = Encode(extraction);
        } else if (kind == kSearchRequest) {
            const std::optional<QStringList> folders = DecodeFolders(request);
            if (!folders)
                return 0;
            LimitOwnCpuForNextFile(kSearchCpuSeconds);
            // A search too large for the memory limit ends the worker, which
            // the overview takes as the search's failure.
            answer = EncodeSearch(FindReports(*folders, {}, beforeListing));
        } else {
            return 0;
        }
        if (!SendFrameWith(answer, write))
            return 0;
    }
}

}  // namespace kvizomat::overview
