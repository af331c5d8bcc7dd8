// SPDX-License-Identifier: GPL-3.0-or-later
// The overview's side of its reader process, as both platforms have it: which
// program the worker is, and one request and its answer.
#include "ReaderProcess.h"

#include "ReaderWire.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdint>

#ifndef KVIZOMAT_READER_INSTALLED
#define KVIZOMAT_READER_INSTALLED "/usr/libexec/kvizomat/kvizomat-bralec"
#endif
#ifndef KVIZOMAT_READER_RELATIVE
// Relative to the running program's directory. The build may define its own value, but it must be
// a string literal, since ReaderProgram joins it to its neighbours at compile time.
#define KVIZOMAT_READER_RELATIVE "../libexec/kvizomat/kvizomat-bralec"
#endif

#ifndef KVIZOMAT_PROGRAM_SUFFIX
#define KVIZOMAT_PROGRAM_SUFFIX ""
#endif

namespace kvizomat::reader {

namespace {

QString& ProgramOverride()
{
    static QString program;
    return program;
}

QString StartReason()
{
    return QStringLiteral("datoteke ni mogoče brati: bralnika kvizomat-bralec ni mogoče zagnati");
}
QString SearchStartReason()
{
    return QStringLiteral("bralnika kvizomat-bralec ni mogoče zagnati");
}

}  // namespace

void SetReaderProgram(const QString& path)
{
    ProgramOverride() = path;
}

QString ReaderProgram()
{
    // An empty override counts as none, so setting an empty path brings the normal lookup back.
    if (!ProgramOverride().isEmpty())
        return ProgramOverride();
    // The program's directory is only known once an application object exists; without one the
    // lookup goes straight to the installed path.
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        // With the default macros and a program in /usr/bin, this tries /usr/bin/kvizomat-bralec,
        // then /usr/bin/../libexec/kvizomat/kvizomat-bralec.
        for (const QString& candidate : {dir + QStringLiteral("/kvizomat-bralec" KVIZOMAT_PROGRAM_SUFFIX),
                                         dir + QStringLiteral("/" KVIZOMAT_READER_RELATIVE KVIZOMAT_PROGRAM_SUFFIX)})
            if (QFileInfo(candidate).isExecutable())
                return candidate;
    }
    return QStringLiteral(KVIZOMAT_READER_INSTALLED);
}

// After any result but Ready, part of an answer may still be in the channel, so the caller must
// end the worker before the next request.
ReaderProcess::Answer ReaderProcess::Ask(const QByteArray& request, std::chrono::steady_clock::time_point deadline)
{
    if (!wire::SendFrame(request, [this](const char* data, std::size_t size) { return WriteAll(data, size); }))
        return {Wait::Closed, {}};
    std::uint32_t length = 0;
    Wait wait = ReadExactly(reinterpret_cast<char*>(&length), sizeof length, deadline);
    QByteArray payload;
    if (wait == Wait::Ready) {
        // Checked before the buffer is sized from it. TimedOut makes ReasonForEnd kill the worker;
        // Closed would make it wait for one that is still alive and may be blocked writing the
        // rest.
        if (length > wire::kMaxAnswerBytes)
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
    // Every failed request below ends the worker, so the next call starts a new one here.
    if (!Running() && !Start())
        return RefusedExtraction(StartReason());
    // Must follow Start: on Windows this needs the job and the time already used. With 12 s used
    // and 10 s allowed, the limit becomes 22 s.
    LimitCpuForNextRequest(limits_.cpuSeconds);
    // Starting the worker does not count against the wall time; the length and the payload share
    // this one deadline.
    const Answer answer = Ask(wire::kReadRequest + nativePath, std::chrono::steady_clock::now() + limits_.wallTime);
    switch (answer.wait) {
    case Wait::Cancelled:
        Stop();
        return std::nullopt;
    case Wait::TimedOut:
        return RefusedExtraction(ReasonForEnd(true));
    case Wait::Closed:
        return RefusedExtraction(ReasonForEnd(false));
    case Wait::Ready:
        break;
    }
    std::optional<PageExtraction> extraction = wire::DecodeExtraction(answer.payload);
    // The worker is still running here, so it is stopped rather than asked again.
    if (!extraction) {
        Stop();
        return RefusedExtraction(MemoryLimitReason());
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
    const Answer answer = Ask(wire::kSearchRequest + wire::EncodeFolders(folders),
                              std::chrono::steady_clock::time_point::max());
    switch (answer.wait) {
    case Wait::Cancelled:
        Stop();
        return std::nullopt;
    // An answer over the size cap also ends up here.
    case Wait::TimedOut:
        return failed(ReasonForEnd(true));
    case Wait::Closed:
        return failed(ReasonForEnd(false));
    case Wait::Ready:
        break;
    }
    std::optional<FolderSearch> search = wire::DecodeSearch(answer.payload);
    if (!search) {
        Stop();
        return failed(MemoryLimitReason());
    }
    return search;
}

}  // namespace kvizomat::reader
