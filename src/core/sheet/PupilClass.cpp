// SPDX-License-Identifier: GPL-3.0-or-later
// The class at the end of a pupil's name, or as a folder's whole name.
#include "sheet/PupilClass.h"

#include <QRegularExpression>

namespace kvizomat {

namespace {

// A class at the end of a text: a number of one or two digits, then a letter,
// with a point, a blank or both between them.
QRegularExpressionMatch MatchClass(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"((?:^|\s)(\d{1,2}) ?\.? ?(\p{L})$)"));
    return form.match(text);
}

QString Written(const QRegularExpressionMatch& m)
{
    return m.captured(1) + u'.' + m.captured(2).toLower();
}

}  // namespace

QString ClassFromName(const QString& name)
{
    const QRegularExpressionMatch m = MatchClass(name.trimmed());
    return m.hasMatch() ? Written(m) : QString();
}

QString NameWithoutClass(const QString& name)
{
    const QString trimmed = name.trimmed();
    const QRegularExpressionMatch m = MatchClass(trimmed);
    return m.hasMatch() ? trimmed.left(m.capturedStart(1)).trimmed() : trimmed;
}

QString ClassFromFolder(const QString& folderName)
{
    const QString trimmed = folderName.trimmed();
    const QRegularExpressionMatch m = MatchClass(trimmed);
    return m.hasMatch() && m.capturedStart(1) == 0 ? Written(m) : QString();
}

}  // namespace kvizomat
