// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the reports in a teacher's folders: every file that may be one,
// and every entry that could not be looked at, with its reason.
#pragma once

#include "reader/page/ReportRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kvizomat::reader {

// One file to read: where it is, and how the teacher named it (the folder as
// given plus the path below it).
struct ReportSource {
    QString path;
    QString shownPath;  // with bytes that are not UTF-8 and control characters escaped
    QByteArray native;  // the path's bytes as the file system has them; empty: path encoded
};

struct FolderSearch {
    std::vector<ReportSource> files;  // in a stable order
    QStringList unreadableFolders;    // named folders that could not be read
    // Why none of the named folders could be searched, when the search
    // itself failed (its process could not start or hit a limit).
    QString failure;
    // Entries below the named folders that could not be listed or looked at
    // (folders, links that lead nowhere or in a loop, FIFOs, sockets and
    // devices named ".pdf"), each with its reason.
    std::vector<SkippedFile> skipped;
    int skippedFolders = 0;  // how many of those are folders
    // Further names of a file already found (a hard or symbolic link to it),
    // each with SameFileReason.
    std::vector<SkippedFile> sameFiles;
};

// Every regular file named *.pdf, or starting with "%PDF-" whatever its name,
// in the folders and all their subfolders, links followed; a folder reached
// twice (named twice, inside another named folder, through a link) is read
// once, and a file reached twice is read once and named in sameFiles. The
// pupil's program's leftover temporary files are passed over. cancelled,
// when given, is asked between entries; beforeListing, when given, is called
// with each folder's path before it is listed.
FolderSearch FindReports(const QStringList& folders, const std::function<bool()>& cancelled = {},
                         const std::function<void(const QByteArray&)>& beforeListing = {});

// "ista datoteka kot »razred/Ana.pdf«": a second name of a file already found.
QString SameFileReason(const QString& firstFile);

// What a regular file's name says to the walk, the same on every platform:
// a report (*.pdf, any case), the pupil's program's leftover temporary file
// (passed over whatever it holds), or nothing, so that its first bytes decide.
enum class NameSays { Pdf, PupilsLeftover, LookInside };
NameSays WhatNameSays(const QString& fileName);

// Whether a regular file is one to read: named so, or not the pupil's
// leftover and starting with "%PDF-". startsLikePdf is asked only when the
// name leaves it open, so that no file named ".pdf" is opened by the walk.
bool CountsAsReport(NameSays says, const std::function<bool()>& startsLikePdf);

}  // namespace kvizomat::reader
