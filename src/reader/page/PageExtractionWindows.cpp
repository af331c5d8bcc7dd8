// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a report's file on Windows, through Qt: a file gone since the
// folder was listed, or no file at all, is refused as on POSIX.
#include "PageExtraction.h"
#include "PageExtractionPlatform.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

// Qt looks up a file's owner on NTFS only while this is above zero.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;

namespace kvizomat::reader {

PageExtraction ExtractFileWords(const QByteArray& nativePath)
{
    QFile file(QFile::decodeName(nativePath));
    // A file gone since the folder was listed cannot be read, as on POSIX;
    // only one that is there and no file (a folder) is not a regular file.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return RefusedExtraction(VanishedReason());
    if (!info.isFile())
        return RefusedExtraction(refusal::NotRegular());
    if (!file.open(QIODevice::ReadOnly))
        return RefusedExtraction(file.error() == QFileDevice::PermissionsError ? refusal::NoPermission()
                                                                               : refusal::Unreadable());
    if (file.size() > kMaxReportBytes)
        return RefusedExtraction(refusal::TooLarge());
    const QByteArray bytes = file.read(kMaxReportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return RefusedExtraction(refusal::Unreadable());
    PageExtraction extraction = ExtractPageWords(bytes);
    ++qt_ntfs_permission_lookup;
    extraction.owner = QFileInfo(file.fileName()).owner();
    --qt_ntfs_permission_lookup;
    extraction.modifiedMs = info.lastModified().toMSecsSinceEpoch();
    return extraction;
}

}  // namespace kvizomat::reader
