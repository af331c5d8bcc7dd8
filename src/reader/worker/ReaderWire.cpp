// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderWire.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>
#include <vector>

namespace kvizomat::reader::wire {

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

namespace {

// The answer is the extraction's plain memory: the reason's length and the
// word count, the owner's length and the file's time, then each word's box
// and text length, then the reason, the owner and all the texts one after
// another, as UTF-16. A QDataStream would turn each of a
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

}  // namespace

QByteArray EncodeExtraction(const PageExtraction& extraction)
{
    qsizetype textUnits = extraction.reason.size() + extraction.owner.size();
    for (const PageWord& w : extraction.words)
        textUnits += w.text.size();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(2 * sizeof(std::uint32_t) + extraction.words.size() * sizeof(WireWord))
                  + textUnits * 2);
    Append(bytes, static_cast<std::uint32_t>(extraction.reason.size()));
    Append(bytes, static_cast<std::uint32_t>(extraction.words.size()));
    Append(bytes, static_cast<std::uint32_t>(extraction.owner.size()));
    Append(bytes, std::uint32_t{0});
    Append(bytes, static_cast<std::int64_t>(extraction.modifiedMs));
    for (const PageWord& w : extraction.words)
        Append(bytes, WireWord{w.left, w.top, w.right, w.bottom, static_cast<std::uint32_t>(w.text.size()), 0});
    bytes.append(reinterpret_cast<const char*>(extraction.reason.utf16()), extraction.reason.size() * 2);
    bytes.append(reinterpret_cast<const char*>(extraction.owner.utf16()), extraction.owner.size() * 2);
    for (const PageWord& w : extraction.words)
        bytes.append(reinterpret_cast<const char*>(w.text.utf16()), w.text.size() * 2);
    return bytes;
}

// Every length is checked against what arrived, so a short or garbled answer
// is refused, never read past.
std::optional<PageExtraction> DecodeExtraction(const QByteArray& bytes)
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
    std::uint32_t ownerLength = 0;
    std::uint32_t unused = 0;
    std::int64_t modifiedMs = 0;
    if (!take(&reasonLength, sizeof reasonLength) || !take(&count, sizeof count) || count > kMaxPageWords
        || !take(&ownerLength, sizeof ownerLength) || !take(&unused, sizeof unused)
        || !take(&modifiedMs, sizeof modifiedMs))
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
    if (!text(reasonLength, extraction.reason) || !text(ownerLength, extraction.owner))
        return std::nullopt;
    extraction.modifiedMs = modifiedMs;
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

}  // namespace kvizomat::reader::wire
