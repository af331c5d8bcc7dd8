// SPDX-License-Identifier: GPL-3.0-or-later
// One request is the length and the bytes of a path; one answer is the
// length and the bytes of the extraction. The worker and its parent are the
// same build on the same machine, so everything goes in native order.
#include "ReaderWorker.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <new>

#if !defined(_WIN32)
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

extern char** environ;
#endif

#ifndef KVIZOMAT_READER_INSTALLED
#define KVIZOMAT_READER_INSTALLED "/usr/libexec/kvizomat/kvizomat-bralec"
#endif
#ifndef KVIZOMAT_READER_RELATIVE
#define KVIZOMAT_READER_RELATIVE "../libexec/kvizomat/kvizomat-bralec"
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

#if !defined(_WIN32)
QString StartReason() { return QStringLiteral("datoteke ni mogoče brati: bralnika kvizomat-bralec ni mogoče zagnati"); }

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

bool WriteAll(int fd, const char* data, std::size_t size)
{
    return Whole(const_cast<char*>(data), size,
                 [fd](char* d, std::size_t n) { return ::send(fd, d, n, MSG_NOSIGNAL); });
}

bool ReadAllBlocking(int fd, char* data, std::size_t size)
{
    return Whole(data, size, [fd](char* d, std::size_t n) { return ::read(fd, d, n); });
}

bool SendFrame(int fd, const QByteArray& payload)
{
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    return WriteAll(fd, reinterpret_cast<const char*>(&length), sizeof length)
           && WriteAll(fd, payload.constData(), static_cast<std::size_t>(payload.size()));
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

// Each file gets cpuSeconds more than the worker has used so far.
void LimitCpuForNextFile(int cpuSeconds)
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
             {dir + QStringLiteral("/kvizomat-bralec"), dir + QStringLiteral("/" KVIZOMAT_READER_RELATIVE)})
            if (QFileInfo(candidate).isExecutable())
                return candidate;
    }
    return QStringLiteral(KVIZOMAT_READER_INSTALLED);
}

#if defined(_WIN32)

// The Windows build reads in this process, without limits, until it has a
// worker of its own (a job object would hold the limits there).
ReadingCancel::ReadingCancel() = default;
ReadingCancel::~ReadingCancel() = default;

void ReadingCancel::Cancel()
{
    cancelled_.store(true);
}

ReaderProcess::ReaderProcess(ReaderLimits limits, const ReadingCancel* cancel)
    : limits_(limits), cancel_(cancel)
{
}

ReaderProcess::~ReaderProcess() = default;

std::optional<PageExtraction> ReaderProcess::Extract(const QByteArray& nativePath)
{
    if (cancel_ && cancel_->IsCancelled())
        return std::nullopt;
    return ExtractFileWords(nativePath);
}

int ServeReader(int, const ReaderLimits&)
{
    return 1;
}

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

ReaderProcess::ReaderProcess(ReaderLimits limits, const ReadingCancel* cancel)
    : limits_(limits), cancel_(cancel)
{
}

ReaderProcess::~ReaderProcess()
{
    Stop();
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
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()) + 1);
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

std::optional<PageExtraction> ReaderProcess::Extract(const QByteArray& nativePath)
{
    if (cancel_ && cancel_->IsCancelled())
        return std::nullopt;
    if (pid_ < 0 && !Start())
        return PageExtraction{{}, StartReason()};
    const auto deadline = std::chrono::steady_clock::now() + limits_.wallTime;
    if (!SendFrame(socket_, nativePath))
        return PageExtraction{{}, ReasonForEnd(false)};
    std::uint32_t length = 0;
    Wait wait = ReadExactly(reinterpret_cast<char*>(&length), sizeof length, deadline);
    QByteArray payload;
    if (wait == Wait::Ready) {
        if (length > 64u * 1024 * 1024)
            return PageExtraction{{}, ReasonForEnd(true)};
        payload.resize(static_cast<qsizetype>(length));
        wait = ReadExactly(payload.data(), length, deadline);
    }
    switch (wait) {
    case Wait::Cancelled: Stop(); return std::nullopt;
    case Wait::TimedOut: return PageExtraction{{}, ReasonForEnd(true)};
    case Wait::Closed: return PageExtraction{{}, ReasonForEnd(false)};
    case Wait::Ready: break;
    }
    std::optional<PageExtraction> extraction = Decode(payload);
    if (!extraction) {
        Stop();
        return PageExtraction{{}, MemoryLimitReason()};
    }
    return extraction;
}

int ServeReader(int socket, const ReaderLimits& limits)
{
#if defined(__linux__)
    // Never outlive the overview, whatever file is being read.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1)
        return 1;
#endif
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#if !defined(KVIZOMAT_ADDRESS_SANITIZER)
    // AddressSanitizer reserves terabytes of address space for its shadow, so
    // under it the watchdog alone bounds a file.
    const rlimit memory{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
    KeepPopplerReady();
    for (;;) {
        std::uint32_t length = 0;
        if (!ReadAllBlocking(socket, reinterpret_cast<char*>(&length), sizeof length) || length > 1024 * 1024)
            return 0;
        QByteArray path(static_cast<qsizetype>(length), '\0');
        if (!ReadAllBlocking(socket, path.data(), length))
            return 0;
        LimitCpuForNextFile(limits.cpuSeconds);
        PageExtraction extraction;
        try {
            extraction = ExtractFileWords(path);
        } catch (const std::bad_alloc&) {
            extraction = {{}, MemoryLimitReason()};
        }
        if (!SendFrame(socket, Encode(extraction)))
            return 0;
    }
}

#endif

}  // namespace kvizomat::overview
