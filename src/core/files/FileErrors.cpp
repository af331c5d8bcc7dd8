// SPDX-License-Identifier: GPL-3.0-or-later
// A file system's errors in the pupil's words. The texts are the program's
// own, not the system's, for the failures a pupil meets: the system would
// say them in the locale's language, or in English under C.
#include "files/FileErrors.h"

#include <cerrno>

namespace kvizomat {

namespace {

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
    case ENOSPC:
        return QStringLiteral("na disku ni dovolj prostora");
#if defined(EDQUOT)
    case EDQUOT:
        return QStringLiteral("porabljen je ves prostor, ki vam je na disku dodeljen");
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("v to mapo ni dovoljeno pisati");
    case EROFS:
        return QStringLiteral("na ta disk ni mogoče pisati (samo za branje)");
    case EIO:
        return QStringLiteral("napaka diska pri pisanju");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("mapa ne obstaja");
    case ENAMETOOLONG:
        return QStringLiteral("ime datoteke je predolgo");
    case EEXIST:
        return QStringLiteral("datoteka s tem imenom že obstaja");
    case EFBIG:
        return QStringLiteral("datoteka je prevelika za ta disk");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("odprtih je preveč datotek");
    default:
        return {};
    }
}

}  // namespace

QString FileErrorReason(int error)
{
    if (const QString known = KnownReason(error); !known.isEmpty())
        return known;
    if (error != 0)
        return qt_error_string(error);
    return QStringLiteral("podatkov ni bilo mogoče zapisati na disk");
}

QString DeviceErrorReason(const QFileDevice& device, int error)
{
    if (const QString known = KnownReason(error); !known.isEmpty())
        return known;
    return DeviceReason(device);
}

}  // namespace kvizomat
