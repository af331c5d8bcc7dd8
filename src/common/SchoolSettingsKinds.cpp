// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of value of the school's settings: a scale, a folder, a switch,
// each checked as the program will use it.
#include "SchoolSettingsKinds.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include "files/SaveFolder.h"

#include <algorithm>

namespace kvizomat {

namespace {

// "45" or "77.5" as tenths of a percent.
QString TenthsText(int tenths, QChar point)
{
    // Whole percents lose their decimal: 450 gives "45", 775 gives "77" + "." + "5". With a point,
    // both forms match what ParseGradingScale accepts, so a written scale reads back the same.
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QString::number(tenths / 10) + point + QString::number(tenths % 10);
}

// All checking is left to ParseGradingScale, so an empty text is refused here, whereas ReadFolder
// takes an empty one as not set.
SettingVerdict ReadScale(const QString& text, const std::optional<QString>&)
{
    if (const std::optional<GradingScale> scale = ParseGradingScale(text))
        return {*scale, {}, {}};
    return {std::nullopt,
            TwoLanguageText{QStringLiteral("=»%1« ni lestvica: štiri naraščajoče meje v odstotkih, cele ali z eno "
                                           "decimalko (s piko), nad 0 in največ 100, na primer 45,64,78,90")
                                .arg(text),
                            QStringLiteral("=\"%1\" is not a scale: four increasing limits in percent, whole or "
                                           "with one decimal (a point), above 0 and at most 100, for example "
                                           "45,64,78,90")
                                .arg(text)},
            {}};
}

// Checks nothing: a list of the wrong length or with words in it goes into the file as given, and
// ReadScale refuses it when the file is read.
QVariant InstalledScale(const QString& given)
{
    QStringList scale = given.split(u',');
    for (QString& part : scale)
        part = part.trimmed();
    // A list, as the documented file's unquoted "45,64,78,90" reads.
    if (scale.size() > 1)
        return scale;
    // split() keeps empty parts and so yields at least one, even for an empty text; first() has
    // something to return.
    return scale.first();
}

// True when the text has a backslash that is not one of a pair: in this
// file's format a lone "\" starts an escape, so "\\server\share" written as
// on Windows would read as something else.
bool HasLoneBackslash(const QString& text)
{
    // Takes backslashes in pairs from the left: in "\\server\share" the first two pair up and the
    // one before "share" is alone, so the answer is true. One at the very end has no partner and
    // counts as alone.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'\\') {
            // Steps over the partner too; otherwise the second of a pair would be tested as the
            // start of another.
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Why the folder cannot be the drop folder, in both languages; nothing when
// it can.
std::optional<TwoLanguageText> FolderFault(const QString& folder)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{[^}]*\})"));
    // Holds the last unknown placeholder found, braces included. The comparison is exact, so a
    // placeholder differing only in case is unknown. It is reported only after the other checks
    // have passed.
    QString unknown;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(folder))
        if (m.captured() != QStringView(kClassPlaceholder))
            unknown = m.captured();
    // Both slashes separate parts, on Linux as well, and the copy leaves the folder's own text
    // alone. Only a whole part counts as "..": "a/../b" is refused, "a..b" is not.
    const QStringList parts = QString(folder).replace(u'\\', u'/').split(u'/');
    if (HasControlCharacter(folder))
        return TwoLanguageText{QStringLiteral("mapa ima kontrolne znake"),
                               QStringLiteral("the folder has control characters")};
    if (parts.contains(QStringLiteral("..")))
        return TwoLanguageText{QStringLiteral("v mapi ne sme biti »..«"),
                               QStringLiteral("the folder must not contain \"..\"")};
    // The answer depends on the system: "C:/testi" is absolute on Windows but relative on Linux.
    if (!QDir::isAbsolutePath(folder))
        return TwoLanguageText{QStringLiteral("mapa mora biti podana s celo potjo"),
                               QStringLiteral("the folder must be an absolute path")};
    if (!unknown.isEmpty())
        return TwoLanguageText{
            QStringLiteral("»%1« ni znan; znan je le %2").arg(unknown, QString::fromUtf16(kClassPlaceholder)),
            QStringLiteral("\"%1\" is not known; only %2 is").arg(unknown, QString::fromUtf16(kClassPlaceholder))};
    return std::nullopt;
}

// Has three outcomes: a value, a refusal, or neither when the folder is left empty. A note about
// backslashes can go with a value or a refusal.
SettingVerdict ReadFolder(const QString& text, const std::optional<QString>& raw)
{
    SettingVerdict verdict;
    QString folder = text.trimmed();
    // Written with single backslashes, as Windows writes paths, the folder
    // is meant as written; it is taken so, and the file is named for fixing.
    if (raw && HasLoneBackslash(*raw)) {
        // With D:\testi the format would turn "\t" into a tab. The raw text replaces the whole
        // value, so pairs in it stay two characters, as the start of \\server\share needs.
        folder = *raw;
        verdict.notes.push_back(
            {QStringLiteral("=%1: v tej datoteki je »\\« ubežni znak; mapa je prebrana, kot je napisana, "
                            "a vsak »\\« zapišite dvakrat ali namesto njega »/«")
                 .arg(*raw),
             QStringLiteral("=%1: in this file \"\\\" is an escape character; the folder is read as "
                            "written, but write each \"\\\" twice or use \"/\" instead")
                 .arg(*raw)});
    }
    if (folder.isEmpty())
        return verdict;
    // Both texts go into one arg() call, so a "%2" in the folder's own name is not taken for a
    // place to fill.
    if (const std::optional<TwoLanguageText> fault = FolderFault(folder))
        verdict.refusal = TwoLanguageText{QStringLiteral("=%1: %2").arg(folder, fault->slovenian),
                                          QStringLiteral("=%1: %2").arg(folder, fault->english)};
    else
        verdict.value = folder;
    return verdict;
}

QVariant InstalledText(const QString& given)
{
    return given;
}

// Blanks around the word and its case do not matter. No value means an unknown word, which callers
// must keep apart from false.
std::optional<bool> ParseSwitch(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"1" || t == u"yes")
        return true;
    if (t == u"false" || t == u"0" || t == u"no")
        return false;
    return std::nullopt;
}

SettingVerdict ReadSwitch(const QString& text, const std::optional<QString>&)
{
    // Tests whether a value was read, not which: "0" enters here too and gives false.
    if (const std::optional<bool> on = ParseSwitch(text))
        return {*on, {}, {}};
    return {std::nullopt,
            TwoLanguageText{QStringLiteral("=»%1«: vrednost je true ali false").arg(text),
                            QStringLiteral("=\"%1\": the value is true or false").arg(text)},
            {}};
}

// The words an administrator may use for a switch; what is none of them is
// written as given, for the check to refuse.
QVariant InstalledSwitch(const QString& given)
{
    // "da" becomes the bool true, which the file can hold in a form ParseSwitch knows; ParseSwitch
    // itself does not accept "da" or "ne".
    const QString word = given.toLower();
    for (const char* yes : {"1", "true", "da", "yes"})
        if (word == QLatin1String(yes))
            return true;
    for (const char* no : {"0", "false", "ne", "no"})
        if (word == QLatin1String(no))
            return false;
    return given;
}

}  // namespace

// In all three kinds std::get throws when the value is of another type, so a key's field and
// default must have the type its kind reads.
const SettingKind kScaleSetting = {
    .read = ReadScale,
    .written = [](const SettingValue& value) { return GradingScaleSetting(std::get<GradingScale>(value)); },
    .installed = InstalledScale,
};

const SettingKind kFolderSetting = {
    .read = ReadFolder,
    .written = [](const SettingValue& value) { return std::get<QString>(value); },
    .installed = InstalledText,
    .readsBackOtherwise = u"mapa »%1« bi se prebrala kot »%2«",
};

const SettingKind kSwitchSetting = {
    .read = ReadSwitch,
    .written =
        [](const SettingValue& value) {
            return std::get<bool>(value) ? QStringLiteral("true") : QStringLiteral("false");
        },
    .installed = InstalledSwitch,
};

std::optional<GradingScale> ParseGradingScale(const QString& text)
{
    // At most three digits and one decimal, so toInt() cannot overflow; signs, "77." and "77.25"
    // do not match.
    static const QRegularExpression limit(QStringLiteral(R"(^(\d{1,3})(?:\.(\d))?$)"));
    // Empty parts are kept, so a doubled comma is a fault: it gives one part too many or an empty
    // part that does not match.
    const QStringList parts = text.split(u',');
    GradingScale scale;
    if (parts.size() != static_cast<qsizetype>(scale.tenths.size()))
        return std::nullopt;
    // Starting from 0 makes the first limit obey the same rule as the others: it must be above 0.
    int last = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRegularExpressionMatch m = limit.match(parts[i].trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        // Whole tenths keep the comparisons exact: "77.5" is 77 * 10 + 5 = 775.
        const int tenths = m.captured(1).toInt() * 10 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
        // An equal limit is refused like a lower one; "100" gives 1000 and passes, "100.1" gives
        // 1001 and does not.
        if (tenths <= last || tenths > 1000)
            return std::nullopt;
        scale.tenths[static_cast<std::size_t>(i)] = tenths;
        last = tenths;
    }
    return scale;
}

QString GradingScaleSetting(const GradingScale& scale)
{
    // Tenths of 450, 640, 775 and 900 give "45,64,77.5,90"; blanks and a ".0" in the text once
    // read are not kept.
    QStringList parts;
    for (const int tenths : scale.tenths)
        parts << TenthsText(tenths, u'.');
    return parts.join(u',');
}

}  // namespace kvizomat
