// SPDX-License-Identifier: GPL-3.0-or-later
// The reader process on Windows: the worker runs in a job object that holds
// its limits (committed memory, user-mode CPU time) and talks over a named
// pipe that only it can have opened.
#include "ReaderPlatform.h"
#include "ReaderProcess.h"

#include <QDir>

#include <string>
#include <vector>

#include <io.h>
#include <windows.h>

namespace kvizomat::reader {

namespace {

// The worker's end of the pipe: plain blocking reads and writes, repeated
// until size bytes went through.
template <typename Step>
bool TransferAll(int fd, char* data, std::size_t size, Step step)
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

}  // namespace

namespace platform {

bool ReadAllBlocking(int fd, char* data, std::size_t size)
{
    return TransferAll(fd, data, size, [](HANDLE h, char* d, DWORD chunk, DWORD* n) {
        return ::ReadFile(h, d, chunk, n, nullptr) != FALSE;
    });
}

bool WriteAllBlocking(int fd, const char* data, std::size_t size)
{
    return TransferAll(fd, const_cast<char*>(data), size, [](HANDLE h, char* d, DWORD chunk, DWORD* n) {
        return ::WriteFile(h, d, chunk, n, nullptr) != FALSE;
    });
}

bool PrepareWorker(const ReaderLimits&)
{
    // No error dialogs for a file that crashes the worker: it simply ends.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    return true;
}

// The overview sets the worker's CPU limit for each file on its job.
void LimitOwnCpuForNextFile(int) {}

}  // namespace platform

struct ReadingCancel::Wake {
    HANDLE event = nullptr;
};

ReadingCancel::ReadingCancel() : wake_(std::make_unique<Wake>())
{
    wake_->event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

ReadingCancel::~ReadingCancel()
{
    CloseIfOpen(wake_->event);
}

void ReadingCancel::Cancel()
{
    cancelled_.store(true);
    if (wake_->event)
        ::SetEvent(static_cast<HANDLE>(wake_->event));
}

struct ReaderProcess::Handles {
    HANDLE process = nullptr;
    HANDLE job = nullptr;
    HANDLE pipe = nullptr;
    HANDLE ioEvent = nullptr;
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
    const HANDLE server = ::CreateNamedPipeW(name.c_str(),
                                             PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT
                                                 | PIPE_REJECT_REMOTE_CLIENTS,
                                             1, 64 * 1024, 64 * 1024, 0, nullptr);
    if (server == INVALID_HANDLE_VALUE)
        return false;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE client = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0,
                                        nullptr);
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
    handles_->process = started.hProcess;
    handles_->job = job;
    handles_->pipe = server;
    handles_->ioEvent = ioEvent;
    return true;
}

void ReaderProcess::Stop()
{
    if (handles_->process) {
        ::TerminateProcess(static_cast<HANDLE>(handles_->process), 1);
        ::WaitForSingleObject(static_cast<HANDLE>(handles_->process), INFINITE);
    }
    CloseIfOpen(handles_->process);
    CloseIfOpen(handles_->pipe);
    CloseIfOpen(handles_->job);
    CloseIfOpen(handles_->ioEvent);
}

bool ReaderProcess::Running() const
{
    return handles_->process != nullptr;
}

// Each request gets cpuSeconds more than the worker has used so far; the job
// checks its processes against the new limit from now on.
void ReaderProcess::LimitCpuForNextRequest(int cpuSeconds)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    if (!::QueryInformationJobObject(static_cast<HANDLE>(handles_->job), JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits, nullptr))
        return;
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = UserTime(static_cast<HANDLE>(handles_->process))
                                                                    + qint64{cpuSeconds} * 10'000'000;
    ::SetInformationJobObject(static_cast<HANDLE>(handles_->job), JobObjectExtendedLimitInformation, &limits,
                              sizeof limits);
}

// A request is a path: it fits the pipe's buffer, so the write completes
// whether or not the worker is reading yet, and fails once it has ended.
bool ReaderProcess::WriteAll(const char* data, std::size_t size)
{
    const HANDLE pipe = static_cast<HANDLE>(handles_->pipe);
    while (size > 0) {
        OVERLAPPED io{};
        io.hEvent = static_cast<HANDLE>(handles_->ioEvent);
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
    const HANDLE pipe = static_cast<HANDLE>(handles_->pipe);
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Wait::TimedOut;
        OVERLAPPED io{};
        io.hEvent = static_cast<HANDLE>(handles_->ioEvent);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!::ReadFile(pipe, data, chunk, nullptr, &io) && ::GetLastError() != ERROR_IO_PENDING)
            return Wait::Closed;
        const HANDLE wake = cancel_ ? static_cast<HANDLE>(cancel_->WakeHandle().event) : nullptr;
        const HANDLE waits[] = {io.hEvent, wake};
        const DWORD woke = ::WaitForMultipleObjects(wake ? 2 : 1, waits, FALSE,
                                                    static_cast<DWORD>(platform::WaitMilliseconds(left)));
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
    const HANDLE process = static_cast<HANDLE>(handles_->process);
    bool outOfTime = timedOut;
    if (process) {
        if (timedOut)
            ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, INFINITE);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        if (::QueryInformationJobObject(static_cast<HANDLE>(handles_->job), JobObjectExtendedLimitInformation, &limits,
                                        sizeof limits, nullptr)
            && UserTime(process) >= limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart)
            outOfTime = true;
    }
    Stop();
    return outOfTime ? TimeLimitReason() : MemoryLimitReason();
}

}  // namespace kvizomat::reader
