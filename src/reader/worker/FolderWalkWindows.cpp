// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk on Windows. Windows has no FIFOs or devices among a
// folder's files and its names are UTF-16, so Qt's own walk will do there;
// which files it takes is the rule both walks share (FolderWalk.cpp).
#include "FolderWalk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace kvizomat::reader {

namespace {

// Whether the file's first bytes are those of a PDF.
bool StartsLikePdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

}  // namespace

FolderSearch FindReports(const QStringList& folders, const std::function<bool()>& cancelled,
                         const std::function<void(const QByteArray&)>&)
{
    FolderSearch search;
    QHash<QString, QString> seen;
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isReadable() || !QDir(folder).isReadable()) {
            search.unreadableFolders << folder;
            continue;
        }
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        const QDir base(info.absoluteFilePath());
        std::vector<ReportSource> found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext() && !(cancelled && cancelled())) {
            const QString path = it.next();
            if (!CountsAsReport(WhatNameSays(it.fileName()), [&path] { return StartsLikePdf(path); }))
                continue;
            const QFileInfo file(path);
            const QString canonical = file.canonicalFilePath();
            const QString key = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
            const QString shown = prefix + base.relativeFilePath(file.absoluteFilePath());
            if (const auto first = seen.constFind(key); first != seen.constEnd()) {
                search.sameFiles.push_back({shown, SameFileReason(*first)});
                continue;
            }
            seen.insert(key, shown);
            found.push_back({path, shown, {}});
        }
        std::sort(found.begin(), found.end(),
                  [](const ReportSource& a, const ReportSource& b) { return a.shownPath < b.shownPath; });
        search.files.insert(search.files.end(), found.begin(), found.end());
    }
    return search;
}

}  // namespace kvizomat::reader
