// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the reports in a teacher's folders: what both platforms' walks
// share. Which files count is decided here once, so that a report saved
// without ".pdf" counts on Windows as on Linux; the walks themselves are in
// FolderWalkPosix.cpp and FolderWalkWindows.cpp. The overview runs the walk
// in its reader process (ReaderProcess.h), where a folder whose listing never
// returns holds up nothing that a cancel cannot kill.
#include "FolderWalk.h"

#include "files/FileNames.h"

namespace kvizomat::reader {

namespace {

// By ASCII letters only, as the bytes of a name that is not UTF-8 compare.
bool EndsWithPdf(QStringView name)
{
    static constexpr char16_t kPdf[] = u".pdf";
    if (name.size() < 4)
        return false;
    const QStringView tail = name.last(4);
    for (qsizetype i = 0; i < 4; ++i) {
        const char16_t c = tail[i].unicode();
        if ((c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c) != kPdf[i])
            return false;
    }
    return true;
}

}  // namespace

QString SameFileReason(const QString& firstFile)
{
    return QStringLiteral("ista datoteka kot »%1«").arg(firstFile);
}

NameSays WhatNameSays(const QString& fileName)
{
    if (EndsWithPdf(fileName))
        return NameSays::Pdf;
    // Its own leftover (FileNames.h), or one of the name earlier versions
    // gave it, without the leading dot: not a report, though it may hold a
    // PDF's bytes.
    if (IsLeftoverTemporaryName(fileName) || (!fileName.startsWith(u'.') && IsLeftoverTemporaryName(u'.' + fileName)))
        return NameSays::PupilsLeftover;
    return NameSays::LookInside;
}

bool CountsAsReport(NameSays says, const std::function<bool()>& startsLikePdf)
{
    switch (says) {
    case NameSays::Pdf:
        return true;
    case NameSays::PupilsLeftover:
        return false;
    case NameSays::LookInside:
        return startsLikePdf();
    }
    return false;
}

}  // namespace kvizomat::reader
