// SPDX-License-Identifier: GPL-3.0-or-later
// A report's file names. A name is made safe for Linux and Windows alike, so
// that a report moves between them unchanged, and is shortened between
// letters, never inside one.
#include "files/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kvizomat {

QString SafeFileName(const QString& typed)
{
    const auto unsafe = [](QChar c) {
        switch (c.unicode()) {
        case u'/':
        case u'\\':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
        // Direction embeddings, overrides and isolates: they make a name
        // read as another ("Ana\u202Efdp.exe").
        case 0x202A:
        case 0x202B:
        case 0x202C:
        case 0x202D:
        case 0x202E:
        case 0x2066:
        case 0x2067:
        case 0x2068:
        case 0x2069:
            return true;
        default:
            break;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Surrogate:  // half a character: no file system can name it
            return true;
        default:
            return false;
        }
    };
    QString name = typed;
    // A lone surrogate is only half of a pair; whole pairs stay.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (unsafe(c))
            name[i] = u'-';
    }
    name = name.trimmed();
    if (name.startsWith(u'.'))
        name[0] = u'-';
    // Windows gives these names to devices, whatever follows the first point.
    static const QRegularExpression device(QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]) *(?=\.|$))"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = device.match(name); m.hasMatch())
        name.insert(m.capturedLength(1), u'-');
    return name;
}

namespace {

// The text cut to at most that many bytes in UTF-8, between letters, never
// inside one (a letter with its accents, an emoji).
QString ShortenedToBytes(QString stem, qsizetype room)
{
    if (stem.toUtf8().size() > room) {
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, stem);
        qsizetype keep = 0;
        qsizetype bytes = 0;
        for (qsizetype end = letters.toNextBoundary(); end > 0; end = letters.toNextBoundary()) {
            const qsizetype letterBytes = QStringView(stem).mid(keep, end - keep).toUtf8().size();
            if (bytes + letterBytes > room)
                break;
            bytes += letterBytes;
            keep = end;
        }
        stem.truncate(keep);
        stem = stem.trimmed();
    }
    return stem;
}

}  // namespace

QString ProposedFileName(const QString& nameBoxText)
{
    const QString extension = QStringLiteral(".pdf");
    QString stem = SafeFileName(nameBoxText);
    if (stem.isEmpty())
        stem = QStringLiteral("porocilo");
    // Linux file systems allow 255 bytes a name, Windows 255 UTF-16 units; a
    // UTF-8 byte count is never below the unit count, so it fits both. The
    // name is cut between letters, never inside one (a letter with its
    // accents, an emoji).
    constexpr qsizetype kLongestName = 255;
    const qsizetype room = kLongestName - extension.size();
    stem = ShortenedToBytes(stem, room);
    return stem + extension;
}

namespace {

// Older than any save takes, even on a slow share: a younger file may be a
// save in progress on another computer.
constexpr qint64 kLeftoverAgeSeconds = 10 * 60;

}  // namespace

bool IsLeftoverTemporaryName(const QString& fileName)
{
    static const QRegularExpression form(QStringLiteral(R"(^\.kvizomat-[A-Za-z0-9]{6}\.tmp$)"));
    return form.match(fileName).hasMatch();
}

void RemoveLeftoverTemporaryFiles(const QString& folder)
{
    const QDir dir(folder);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverAgeSeconds);
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral(".kvizomat-*.tmp")},
                                                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        if (IsLeftoverTemporaryName(entry.fileName()) && entry.lastModified().toUTC() < before)
            QFile::remove(entry.filePath());
}

bool ReportFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString NextNumberedFileName(const QString& fileName)
{
    static const QRegularExpression numbered(QStringLiteral(R"(^(.*) \((\d{1,6})\)$)"));
    QString stem = fileName;
    QString extension;
    if (stem.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        extension = stem.right(4);
        stem.chop(4);
    }
    int next = 2;
    if (const QRegularExpressionMatch m = numbered.match(stem); m.hasMatch()) {
        stem = m.captured(1);
        next = m.captured(2).toInt() + 1;
    }
    const QString suffix = QStringLiteral(" (%1)").arg(next)
                           + (extension.isEmpty() ? QStringLiteral(".pdf") : extension);
    // The number is kept whole; the name before it is shortened as
    // ProposedFileName() shortens, between letters.
    constexpr qsizetype kLongestName = 255;
    const qsizetype room = kLongestName - suffix.toUtf8().size();
    stem = ShortenedToBytes(stem, room);
    return stem + suffix;
}

}  // namespace kvizomat
