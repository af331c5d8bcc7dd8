// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the finished report: complete in a temporary file first, synced to
// the disk, then given its name by a rename that refuses to replace anything,
// and the folder synced last, so that the pupil's folder holds either the
// whole report or nothing of it, even after a power cut right after saving.
#include "files/ReportFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>

#include <string>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kvizomat {

namespace {

#if defined(Q_OS_WIN)
// Windows tells why a call failed through GetLastError(). The reasons a pupil
// meets become the errno values the messages are made from, so that they read
// as on Linux; any other leaves errno at 0 and the message says the data could
// not be written.
int ErrnoFromWindows(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        return 0;
    }
}

// The wide form of a path, for the W functions: names with č, š and ž.
std::wstring WidePath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}
#endif

WriteResult Failure(const QString& path, const QString& reason)
{
    return {false,
            QStringLiteral("Poročila ni bilo mogoče shraniti v »%1«: %2").arg(QDir::toNativeSeparators(path), reason),
            reason};
}

// A name already taken is the commonest failure; say so in the pupil's words
// rather than in the file system's.
QString TakenNameReason(const ReportFolder& folder, const QString& name)
{
    switch (folder.Entry(name)) {
    case FolderEntry::Folder: return QStringLiteral("to ime že ima mapa");
    case FolderEntry::Other: return QStringLiteral("datoteka s tem imenom že obstaja");
    case FolderEntry::None: break;
    }
    return {};
}

QString DeviceReason(const QFileDevice& device)
{
    if (device.error() != QFileDevice::NoError && !device.errorString().isEmpty())
        return device.errorString();
    return QStringLiteral("napaka pri pisanju");
}

// The common reasons in the pupil's words, in Slovenian whatever the
// locale; empty for the rest.
QString KnownReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("na disku ni dovolj prostora");
#if defined(EDQUOT)
    case EDQUOT: return QStringLiteral("porabljen je ves prostor, ki vam je na disku dodeljen");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("v to mapo ni dovoljeno pisati");
    case EROFS: return QStringLiteral("na ta disk ni mogoče pisati (samo za branje)");
    case EIO: return QStringLiteral("napaka diska pri pisanju");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("mapa ne obstaja");
    case ENAMETOOLONG: return QStringLiteral("ime datoteke je predolgo");
    case EEXIST: return QStringLiteral("datoteka s tem imenom že obstaja");
    case EFBIG: return QStringLiteral("datoteka je prevelika za ta disk");
    case EMFILE:
    case ENFILE: return QStringLiteral("odprtih je preveč datotek");
    default: return {};
    }
}

// The reason a step gave through errno; a step that failed without one
// still gets a reason.
QString SyncReason(int error)
{
    if (const QString known = KnownReason(error); !known.isEmpty())
        return known;
    if (error != 0)
        return qt_error_string(error);
    return QStringLiteral("podatkov ni bilo mogoče zapisati na disk");
}

// The device's failure: errno of the call that failed when it is a known
// one, else the device's own text.
QString DeviceReason(const QFileDevice& device, int error)
{
    if (const QString known = KnownReason(error); !known.isEmpty())
        return known;
    return DeviceReason(device);
}

}  // namespace

QString FileErrorReason(int error)
{
    return SyncReason(error);
}

bool SyncFileData(QFileDevice& file)
{
    const int fd = file.handle();
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
#if defined(Q_OS_WIN)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    if (FlushFileBuffers(handle))
        return true;
    errno = ErrnoFromWindows(GetLastError());
    return false;
#else
#if defined(Q_OS_DARWIN)
    // fsync() on macOS leaves the data in the drive's cache; this empties it.
    if (fcntl(fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return fsync(fd) == 0;
#endif
}

bool RenameWithoutReplacing(const ReportFolder& folder, TemporaryReport& temp, const QString& name)
{
    // Unlike QFile::rename(), this neither copies nor replaces: it fails when
    // the name is taken, even by a file that appeared a moment ago.
    return folder.NameTemporary(temp, name);
}

bool SyncFolder(const QString& folder)
{
#if defined(Q_OS_WIN)
    // NTFS flushes a folder's entries when the folder itself is opened for
    // writing and flushed. A file system that cannot (FAT, a network share),
    // or a folder we may not open so, leaves the rename to the file system's
    // own journal, as on Linux; a folder that is not there is an error.
    const HANDLE handle = CreateFileW(WidePath(folder).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = ErrnoFromWindows(error);
        return error == ERROR_ACCESS_DENIED;
    }
    bool flushed = FlushFileBuffers(handle);
    const DWORD error = flushed ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    if (!flushed && (error == ERROR_INVALID_FUNCTION || error == ERROR_ACCESS_DENIED
                     || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER))
        flushed = true;
    errno = ErrnoFromWindows(error);
    return flushed;
#else
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result = fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && (error == EINVAL || error == ENOTSUP || error == EROFS)) {
        // The file system cannot sync a folder; the rename is as durable as it gets.
        result = 0;
    }
    errno = error;
    return result == 0;
#endif
}

bool SyncFileSystemOf(const QString& file)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(file);
    return true;
#else
    const QByteArray native = QFile::encodeName(file);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
#if defined(Q_OS_LINUX)
    const int result = ::syncfs(fd);
#else
    ::sync();
    const int result = fsync(fd);
#endif
    const int error = errno;
    ::close(fd);
    errno = error;
    return result == 0;
#endif
}

QString SafeFileName(const QString& typed)
{
    const auto unsafe = [](QChar c) {
        switch (c.unicode()) {
        case u'/': case u'\\': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
        // Direction embeddings, overrides and isolates: they make a name
        // read as another ("Ana\u202Efdp.exe").
        case 0x202A: case 0x202B: case 0x202C: case 0x202D: case 0x202E:
        case 0x2066: case 0x2067: case 0x2068: case 0x2069:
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
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral(".kvizomat-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        if (IsLeftoverTemporaryName(entry.fileName()) && entry.lastModified().toUTC() < before)
            QFile::remove(entry.filePath());
}

bool ReportFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

WriteResult WriteReportFile(const QString& path, const QByteArray& bytes, const DeviceWriter& writer)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        return Failure(path, QStringLiteral("ime datoteke je prazno"));
    errno = 0;
    const std::shared_ptr<ReportFolder> folder = ReportFolder::Open(target.absolutePath());
    if (!folder)
        return Failure(path, SyncReason(errno));
    return WriteReportFileIn(*folder, target.fileName(), bytes, ReportAccess::AsCreated, writer);
}

namespace {

// Removes the temporary file whatever happens before the report has its
// name: a folder the pupil cannot list would keep it for good otherwise.
class TemporaryGuard {
public:
    TemporaryGuard(const ReportFolder& folder, TemporaryReport& temp) : folder_(folder), temp_(temp) {}
    ~TemporaryGuard() { folder_.DiscardTemporary(temp_); }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

private:
    const ReportFolder& folder_;
    TemporaryReport& temp_;
};

// The steps of writing into a folder, in their order. Each returns its
// failure, or success for the next step to go on.

WriteResult Written()
{
    return {true, {}, {}};
}

// The bytes go into the temporary file and reach the disk before the name
// does: otherwise a power cut could leave an empty file under the report's name.
WriteResult WriteTemporary(const QString& path, QFileDevice& file, const QByteArray& bytes,
                           const DeviceWriter& writer)
{
    errno = 0;
    const qint64 written = writer.write ? writer.write(file, bytes) : file.write(bytes);
    const int writeError = errno;
    if (written >= 0 && written < bytes.size() && file.error() == QFileDevice::NoError)
        return Failure(path, QStringLiteral("zapisanih je bilo le %1 od %2 bajtov").arg(written).arg(bytes.size()));
    if (written != bytes.size())
        return Failure(path, DeviceReason(file, writeError));
    errno = 0;
    if (!file.flush())
        return Failure(path, DeviceReason(file, errno));
    const auto syncData = writer.syncData ? writer.syncData : DeviceWriter::SyncData(SyncFileData);
    errno = 0;
    if (!syncData(file)) {
        const int error = errno;
        return Failure(path, file.error() != QFileDevice::NoError ? DeviceReason(file, error) : SyncReason(error));
    }
    return Written();
}

// Never replaces an existing file, so one that appeared while we wrote survives.
WriteResult NameTemporary(const QString& path, const ReportFolder& folder, TemporaryReport& temp,
                          const QString& fileName, const DeviceWriter& writer)
{
    const auto rename = writer.rename ? writer.rename : DeviceWriter::Rename(RenameWithoutReplacing);
    errno = 0;
    if (!rename(folder, temp, fileName)) {
        const int error = errno;
        if (const QString taken = TakenNameReason(folder, fileName); !taken.isEmpty())
            return Failure(path, taken);
        return Failure(path, SyncReason(error));
    }
    return Written();
}

// The new name is only safe once the folder holding it is on the disk too.
// If that fails the report may vanish at the next power cut, so it counts as
// not saved: the file goes, and the pupil can save elsewhere.
WriteResult SyncNewName(const QString& path, const ReportFolder& folder, TemporaryReport& temp,
                        const QString& fileName, const DeviceWriter& writer)
{
    errno = 0;
    bool durable = writer.syncFolder ? writer.syncFolder(folder.path()) : folder.Sync();
    int error = errno;
    if (!durable && (error == EACCES || error == EPERM)) {
        // A folder the pupil may write into but not read: the entry is made
        // durable by syncing the file system that holds it.
        errno = 0;
        durable = writer.syncFileSystem ? writer.syncFileSystem(path) : folder.SyncFileSystem(temp);
        error = errno;
    }
    if (!durable) {
        folder.Remove(fileName);
        return Failure(path, SyncReason(error));
    }
    return Written();
}

}  // namespace

WriteResult WriteReportFileIn(const ReportFolder& folder, const QString& fileName, const QByteArray& bytes,
                              ReportAccess access, const DeviceWriter& writer)
{
    const QString path = folder.filePath(fileName);
    if (fileName.isEmpty())
        return Failure(path, QStringLiteral("ime datoteke je prazno"));
    if (const QString taken = TakenNameReason(folder, fileName); !taken.isEmpty())
        return Failure(path, taken);

    // In the target's folder, so that the rename stays within one file system.
    // Where the file system can, the file has no name until the rename; where
    // it cannot, its name is hidden and plainly the program's.
    TemporaryReport temp;
    errno = 0;
    if (!folder.CreateTemporary(temp, access, writer.namedTemporary))
        return Failure(path, SyncReason(errno));
    const TemporaryGuard guard(folder, temp);

    if (WriteResult step = WriteTemporary(path, *temp.file, bytes, writer); !step.ok)
        return step;
    if (WriteResult step = NameTemporary(path, folder, temp, fileName, writer); !step.ok)
        return step;
    if (WriteResult step = SyncNewName(path, folder, temp, fileName, writer); !step.ok)
        return step;
    // What an earlier save, killed half-way, left in this folder.
    RemoveLeftoverTemporaryFiles(folder.path());
    return Written();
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
    const QString suffix = QStringLiteral(" (%1)").arg(next) + (extension.isEmpty() ? QStringLiteral(".pdf") : extension);
    // The number is kept whole; the name before it is shortened as
    // ProposedFileName() shortens, between letters.
    constexpr qsizetype kLongestName = 255;
    const qsizetype room = kLongestName - suffix.toUtf8().size();
    stem = ShortenedToBytes(stem, room);
    return stem + suffix;
}

WriteResult WriteNewFile(const QString& path, const QByteArray& bytes, const QString& failureText,
                         const DeviceWriter& writer)
{
    WriteResult result = WriteReportFile(path, bytes, writer);
    if (!result.ok)
        result.errorText = failureText.arg(QDir::toNativeSeparators(path), result.reason);
    return result;
}

}  // namespace kvizomat
