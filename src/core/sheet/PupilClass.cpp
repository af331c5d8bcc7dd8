// SPDX-License-Identifier: GPL-3.0-or-later
// The class at the end of a pupil's name.
#include "sheet/PupilClass.h"

#include <QRegularExpression>

namespace kvizomat {

QString ClassFromName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral(R"((?:^|\s)(\d{1,2}) ?\.? ?(\p{L})$)"));
    const QRegularExpressionMatch m = form.match(name.trimmed());
    if (!m.hasMatch())
        return {};
    return m.captured(1) + u'.' + m.captured(2).toLower();
}

}  // namespace kvizomat
