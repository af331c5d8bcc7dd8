// Writing the finished report: complete in a temporary file first, then given
// its name by a rename that refuses to replace anything, so the pupil's folder
// holds either the whole report or nothing of it.
#include "report/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kvizomat {

namespace {

WriteResult Failure(const QString& path, const QString& reason)
{
    return {false, QStringLiteral("Poročila ni bilo mogoče shraniti v »%1«: %2")
                       .arg(QDir::toNativeSeparators(path), reason)};
}

// A name already taken is the commonest failure; say so in the pupil's words
// rather than in the file system's.
QString TakenNameReason(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("to ime že ima mapa");
    if (target.exists() || target.isSymLink())
        return QStringLiteral("datoteka s tem imenom že obstaja");
    return {};
}

QString DeviceReason(const QFileDevice& device)
{
    if (device.error() != QFileDevice::NoError && !device.errorString().isEmpty())
        return device.errorString();
    return QStringLiteral("napaka pri pisanju");
}

}  // namespace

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
    if (const QString taken = TakenNameReason(path); !taken.isEmpty())
        return Failure(path, taken);

    // In the target's folder, so that the rename stays within one file system;
    // a short fixed pattern, so that a long chosen name cannot make it too long.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral("kvizomat-XXXXXX.tmp")));
    if (!temp.open())
        return Failure(path, temp.errorString());

    const qint64 written = writer ? writer(temp, bytes) : temp.write(bytes);
    if (written >= 0 && written < bytes.size() && temp.error() == QFileDevice::NoError)
        return Failure(path, QStringLiteral("zapisanih je bilo le %1 od %2 bajtov").arg(written).arg(bytes.size()));
    if (written != bytes.size())
        return Failure(path, DeviceReason(temp));
    if (!temp.flush())
        return Failure(path, DeviceReason(temp));
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return Failure(path, DeviceReason(temp));
    // A temporary file is private to its owner; the report is an ordinary
    // document that others on the computer (a teacher) may read.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // Never replaces an existing file, so one that appeared while we wrote survives.
    if (!temp.rename(path)) {
        const QString taken = TakenNameReason(path);
        return Failure(path, taken.isEmpty() ? temp.errorString() : taken);
    }
    // The temporary object now names the report; it must not take it along.
    temp.setAutoRemove(false);
    return {true, {}};
}

}  // namespace kvizomat
