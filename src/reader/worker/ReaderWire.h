// SPDX-License-Identifier: GPL-3.0-or-later
// What the overview and its reader process say to each other. Each message
// is a frame: the payload's length, then the payload. A request starts with
// what it asks for (read one file, search folders); the answer is the file's
// page words or the search's findings. The worker and its parent are the
// same build on the same machine, so everything goes in native order.
#pragma once

#include "FolderWalk.h"
#include "reader/page/PageExtraction.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kvizomat::reader::wire {

constexpr char kReadRequest = 'R';    // then the path's bytes
constexpr char kSearchRequest = 'S';  // then EncodeFolders

// A path or a list of folders; anything longer is no request.
constexpr std::uint32_t kMaxRequestBytes = 1024 * 1024;
// An answer this long is no answer: the worker is ended as if out of time.
constexpr std::uint32_t kMaxAnswerBytes = 64u * 1024 * 1024;

QByteArray EncodeExtraction(const PageExtraction& extraction);
std::optional<PageExtraction> DecodeExtraction(const QByteArray& bytes);

QByteArray EncodeSearch(const FolderSearch& search);
std::optional<FolderSearch> DecodeSearch(const QByteArray& bytes);

QByteArray EncodeFolders(const QStringList& folders);
std::optional<QStringList> DecodeFolders(const QByteArray& bytes);

// Writes one frame through write(const char* data, std::size_t size), which
// returns whether all of it went through.
template <typename Write>
bool SendFrame(const QByteArray& payload, Write write)
{
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size());
    return write(reinterpret_cast<const char*>(&length), sizeof length)
           && write(payload.constData(), static_cast<std::size_t>(payload.size()));
}

}  // namespace kvizomat::reader::wire
