// SPDX-License-Identifier: GPL-3.0-or-later
// The reader process's request loop: read one file's page words, or search
// folders, and answer; the same on every platform.
#include "ReaderWorker.h"

#include "FolderWalk.h"
#include "reader/page/PageExtraction.h"
#include "ReaderPlatform.h"
#include "ReaderWire.h"

#include <QStringList>

#include <cstdint>
#include <new>
#include <optional>

namespace kvizomat::reader {

int ServeReader(int fd, const ReaderLimits& limits, const std::function<void(const QByteArray&)>& beforeListing)
{
    if (!platform::PrepareWorker(limits))
        return 1;
    KeepPopplerReady();
    const auto write = [fd](const char* data, std::size_t size) { return platform::WriteAllBlocking(fd, data, size); };
    for (;;) {
        std::uint32_t length = 0;
        if (!platform::ReadAllBlocking(fd, reinterpret_cast<char*>(&length), sizeof length) || length == 0
            || length > wire::kMaxRequestBytes)
            return 0;
        QByteArray request(static_cast<qsizetype>(length), '\0');
        if (!platform::ReadAllBlocking(fd, request.data(), length))
            return 0;
        const char kind = request[0];
        request.remove(0, 1);
        QByteArray answer;
        if (kind == wire::kReadRequest) {
            platform::LimitOwnCpuForNextFile(limits.cpuSeconds);
            PageExtraction extraction;
            try {
                extraction = ExtractFileWords(request);
            } catch (const std::bad_alloc&) {
                extraction = RefusedExtraction(MemoryLimitReason());
            }
            answer = wire::EncodeExtraction(extraction);
        } else if (kind == wire::kSearchRequest) {
            const std::optional<QStringList> folders = wire::DecodeFolders(request);
            if (!folders)
                return 0;
            platform::LimitOwnCpuForNextFile(kSearchCpuSeconds);
            // A search too large for the memory limit ends the worker, which
            // the overview takes as the search's failure.
            answer = wire::EncodeSearch(FindReports(*folders, {}, beforeListing));
        } else {
            return 0;
        }
        if (!wire::SendFrame(answer, write))
            return 0;
    }
}

}  // namespace kvizomat::reader
