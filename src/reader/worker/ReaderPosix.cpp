// SPDX-License-Identifier: GPL-3.0-or-later
// The reader process on POSIX: the worker is spawned with one end of a
// socket pair as its standard input and output, limits its own address space
// and CPU time (rlimits), and dies with the overview.
#include "ReaderPlatform.h"
#include "ReaderProcess.h"

#include <cerrno>
#include <csignal>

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

#if defined(__SANITIZE_ADDRESS__)
#define KVIZOMAT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVIZOMAT_ADDRESS_SANITIZER 1
#endif
#endif

extern char** environ;

namespace kvizomat::reader {

namespace {

// Repeats a read or write step until size bytes went through it.
template <typename Step>
bool TransferAll(char* data, std::size_t size, Step step)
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

}  // namespace

namespace platform {

bool WriteAllBlocking(int fd, const char* data, std::size_t size)
{
    return TransferAll(const_cast<char*>(data), size,
                       [fd](char* d, std::size_t n) { return ::send(fd, d, n, MSG_NOSIGNAL); });
}

bool ReadAllBlocking(int fd, char* data, std::size_t size)
{
    return TransferAll(data, size, [fd](char* d, std::size_t n) { return ::read(fd, d, n); });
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

}  // namespace platform

struct ReadingCancel::Wake {
    int pipe[2] = {-1, -1};
};

ReadingCancel::ReadingCancel() : wake_(std::make_unique<Wake>())
{
    if (::pipe2(wake_->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_->pipe[0] = wake_->pipe[1] = -1;
}

ReadingCancel::~ReadingCancel()
{
    for (int fd : wake_->pipe)
        if (fd >= 0)
            ::close(fd);
}

void ReadingCancel::Cancel()
{
    cancelled_.store(true);
    if (wake_->pipe[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_->pipe[1], &wake, 1);
    }
}

struct ReaderProcess::Handles {
    pid_t pid = -1;
    int socket = -1;
};

ReaderProcess::ReaderProcess(ReaderLimits limits, const ReadingCancel* cancel)
    : limits_(limits),
      cancel_(cancel),
      handles_(std::make_unique<Handles>())
{}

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
    handles_->pid = pid;
    handles_->socket = pair[0];
    return true;
}

void ReaderProcess::Stop()
{
    if (handles_->socket >= 0) {
        ::close(handles_->socket);
        handles_->socket = -1;
    }
    if (handles_->pid > 0) {
        ::kill(handles_->pid, SIGKILL);
        while (::waitpid(handles_->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        handles_->pid = -1;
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
        pollfd fds[2] = {{handles_->socket, POLLIN, 0}, {cancel_ ? cancel_->WakeHandle().pipe[0] : -1, POLLIN, 0}};
        const int ready = ::poll(fds, 2, platform::WaitMilliseconds(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Wait::Closed;
        if (cancel_ && cancel_->IsCancelled())
            return Wait::Cancelled;
        if (ready == 0)
            continue;
        const ssize_t n = ::recv(handles_->socket, data, size, MSG_DONTWAIT);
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
    if (handles_->pid > 0 && timedOut)
        ::kill(handles_->pid, SIGKILL);
    int status = 0;
    if (handles_->pid > 0) {
        while (::waitpid(handles_->pid, &status, 0) < 0 && errno == EINTR) {
        }
        handles_->pid = -1;
    }
    ::close(handles_->socket);
    handles_->socket = -1;
    if (timedOut || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        return TimeLimitReason();
    return MemoryLimitReason();
}

bool ReaderProcess::Running() const
{
    return handles_->pid > 0;
}

bool ReaderProcess::WriteAll(const char* data, std::size_t size)
{
    return platform::WriteAllBlocking(handles_->socket, data, size);
}

// The worker sets its own CPU limit for each request (platform::LimitOwnCpuForNextFile).
void ReaderProcess::LimitCpuForNextRequest(int) {}

}  // namespace kvizomat::reader
