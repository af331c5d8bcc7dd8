// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the school's settings file: each key checked on its own, a bad one
// replaced by its default and named.
#include "SchoolSettings.h"

#include "SettingsOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include "files/ReportFile.h"
#include "files/SaveFolder.h"

#include <algorithm>
#include <cerrno>

namespace kvizomat {

namespace {

const QString kScaleKey = QStringLiteral("grading/scale");
const QString kFolderKey = QStringLiteral("saving/folder");
const QString kOnlyThereKey = QStringLiteral("saving/only_there");

// An administrator's file is small; anything larger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

// "grading/scale" as the file writes it: "[grading] scale".
QString Written(const QString& key)
{
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return key;
    return u'[' + key.left(slash) + QStringLiteral("] ") + key.mid(slash + 1);
}

// A value as read: a list when it held commas.
QString ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

// The value of "folder" in the [saving] section exactly as the file writes
// it (trimmed, without surrounding quotes), or nothing when the file has none.
std::optional<QString> RawFolderValue(const QByteArray& bytes)
{
    QString section;
    for (const QString& raw : QString::fromUtf8(bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (section != u"saving" || equals < 0 || line.left(equals).trimmed() != u"folder")
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

// The keys the file sets more than once, as it writes them ("[grading]
// scale"): the format keeps the last without a word.
QStringList KeysGivenTwice(const QByteArray& bytes)
{
    QString section;
    QStringList seen;
    QStringList twice;
    for (const QString& raw : QString::fromUtf8(bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const QString key = u'[' + section + QStringLiteral("] ") + line.left(equals).trimmed();
        if (seen.contains(key)) {
            if (!twice.contains(key))
                twice << key;
        } else {
            seen << key;
        }
    }
    return twice;
}

// True when the text has a backslash that is not one of a pair: in this
// file's format a lone "\" starts an escape, so "\\server\share" written as
// on Windows would read as something else.
bool HasLoneBackslash(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'\\') {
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

std::optional<bool> ParseSwitch(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"1" || t == u"yes")
        return true;
    if (t == u"false" || t == u"0" || t == u"no")
        return false;
    return std::nullopt;
}

// "45" or "77.5" as tenths of a percent.
QString TenthsText(int tenths, QChar point)
{
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QString::number(tenths / 10) + point + QString::number(tenths % 10);
}

class Faults {
public:
    explicit Faults(std::vector<TwoLanguageText>& out, const QString& file) : out_(out), file_(file) {}
    void add(const QString& slovenian, const QString& english)
    {
        out_.push_back({file_ + QStringLiteral(": ") + slovenian, file_ + QStringLiteral(": ") + english});
    }

private:
    std::vector<TwoLanguageText>& out_;
    QString file_;
};

void ReadScale(const QSettings& settings, SchoolSettings& school, Faults& faults)
{
    if (!settings.contains(kScaleKey))
        return;
    const QString text = ValueText(settings.value(kScaleKey));
    const QString fallback = GradingScaleSetting(GradingScale{});
    if (const std::optional<GradingScale> scale = ParseGradingScale(text)) {
        school.scale = *scale;
        school.scaleSet = true;
        return;
    }
    faults.add(QStringLiteral("%1=»%2« ni lestvica: štiri naraščajoče meje v odstotkih, cele ali z eno "
                              "decimalko (s piko), nad 0 in največ 100, na primer 45,64,78,90; velja privzeta "
                              "lestvica %3")
                   .arg(Written(kScaleKey), text, fallback),
               QStringLiteral("%1=\"%2\" is not a scale: four increasing limits in percent, whole or with one "
                              "decimal (a point), above 0 and at most 100, for example 45,64,78,90; the default "
                              "scale %3 applies")
                   .arg(Written(kScaleKey), text, fallback));
}

void ReadFolder(const QSettings& settings, const QByteArray& bytes, SchoolSettings& school, Faults& faults)
{
    if (!settings.contains(kFolderKey))
        return;
    QString folder = ValueText(settings.value(kFolderKey)).trimmed();
    // Written with single backslashes, as Windows writes paths, the folder
    // is meant as written; it is taken so, and the file is named for fixing.
    if (const std::optional<QString> raw = RawFolderValue(bytes); raw && HasLoneBackslash(*raw)) {
        folder = *raw;
        faults.add(QStringLiteral("%1=%2: v tej datoteki je »\\« ubežni znak; mapa je prebrana, kot je napisana, "
                                  "a vsak »\\« zapišite dvakrat ali namesto njega »/«")
                       .arg(Written(kFolderKey), *raw),
                   QStringLiteral("%1=%2: in this file \"\\\" is an escape character; the folder is read as "
                                  "written, but write each \"\\\" twice or use \"/\" instead")
                       .arg(Written(kFolderKey), *raw));
    }
    if (folder.isEmpty())
        return;
    static const QRegularExpression placeholder(QStringLiteral(R"(\{[^}]*\})"));
    QString unknown;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(folder))
        if (m.captured() != QStringView(kClassPlaceholder))
            unknown = m.captured();
    const auto refuse = [&](const QString& slovenian, const QString& english) {
        faults.add(QStringLiteral("%1=%2: %3; okno za shranjevanje se odpre kot brez te nastavitve")
                       .arg(Written(kFolderKey), folder, slovenian),
                   QStringLiteral("%1=%2: %3; the save dialog opens as without this setting")
                       .arg(Written(kFolderKey), folder, english));
    };
    const QStringList parts = QString(folder).replace(u'\\', u'/').split(u'/');
    if (HasControlCharacter(folder))
        refuse(QStringLiteral("mapa ima kontrolne znake"), QStringLiteral("the folder has control characters"));
    else if (parts.contains(QStringLiteral("..")))
        refuse(QStringLiteral("v mapi ne sme biti »..«"), QStringLiteral("the folder must not contain \"..\""));
    else if (!QDir::isAbsolutePath(folder))
        refuse(QStringLiteral("mapa mora biti podana s celo potjo"), QStringLiteral("the folder must be an absolute path"));
    else if (!unknown.isEmpty())
        refuse(QStringLiteral("»%1« ni znan; znan je le %2").arg(unknown, QString::fromUtf16(kClassPlaceholder)),
               QStringLiteral("\"%1\" is not known; only %2 is").arg(unknown, QString::fromUtf16(kClassPlaceholder)));
    else
        school.folder = folder;
}

void ReadOnlyThere(const QSettings& settings, SchoolSettings& school, Faults& faults)
{
    if (!settings.contains(kOnlyThereKey))
        return;
    const QString text = ValueText(settings.value(kOnlyThereKey));
    const std::optional<bool> onlyThere = ParseSwitch(text);
    if (!onlyThere) {
        faults.add(QStringLiteral("%1=»%2«: vrednost je true ali false; velja false").arg(Written(kOnlyThereKey), text),
                   QStringLiteral("%1=\"%2\": the value is true or false; false applies").arg(Written(kOnlyThereKey), text));
        return;
    }
    if (*onlyThere && school.folder.isEmpty()) {
        faults.add(QStringLiteral("%1=true brez veljavne mape %2; velja false").arg(Written(kOnlyThereKey), Written(kFolderKey)),
                   QStringLiteral("%1=true without a valid %2; false applies").arg(Written(kOnlyThereKey), Written(kFolderKey)));
        return;
    }
    school.onlyThere = *onlyThere;
}

}  // namespace

std::optional<GradingScale> ParseGradingScale(const QString& text)
{
    static const QRegularExpression limit(QStringLiteral(R"(^(\d{1,3})(?:\.(\d))?$)"));
    const QStringList parts = text.split(u',');
    GradingScale scale;
    if (parts.size() != static_cast<qsizetype>(scale.tenths.size()))
        return std::nullopt;
    int last = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRegularExpressionMatch m = limit.match(parts[i].trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        const int tenths = m.captured(1).toInt() * 10 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
        if (tenths <= last || tenths > 1000)
            return std::nullopt;
        scale.tenths[static_cast<std::size_t>(i)] = tenths;
        last = tenths;
    }
    return scale;
}

QString GradingScaleSetting(const GradingScale& scale)
{
    QStringList parts;
    for (const int tenths : scale.tenths)
        parts << TenthsText(tenths, u'.');
    return parts.join(u',');
}

QString SchoolSettingsFile()
{
    const QStringList candidates = SchoolSettingsCandidates();
    for (const QString& file : candidates) {
        const QFileInfo info(file);
        if (info.exists() || info.isSymLink())
            return file;
    }
    return candidates.value(0);
}

SchoolSettingsReading ReadSchoolSettings()
{
    return ReadSchoolSettings(SchoolSettingsFile());
}

SchoolSettingsReading ReadSchoolSettings(const QString& file)
{
    SchoolSettingsReading reading;
    reading.file = QDir::toNativeSeparators(file);
    const QFileInfo info(file);
    if (!info.exists())
        return reading;
    reading.found = true;
    Faults faults(reading.faults, reading.file);

    QFile in(file);
    errno = 0;
    if (info.isDir() || !in.open(QIODevice::ReadOnly)) {
        const int error = errno;
        reading.unreadable = true;
        faults.add(QStringLiteral("datoteke ni mogoče prebrati (%1); veljajo privzete nastavitve")
                       .arg(info.isDir() ? QStringLiteral("to je mapa")
                            : error == EACCES || error == EPERM ? QStringLiteral("ni dovoljenja za branje")
                                                                : FileErrorReason(error)),
                   QStringLiteral("the file cannot be read (%1); the defaults apply")
                       .arg(info.isDir() ? QStringLiteral("it is a folder") : in.errorString()));
        return reading;
    }
    if (const std::optional<TwoLanguageText> untrusted = UntrustedSettingsOwner(in)) {
        faults.add(untrusted->slovenian, untrusted->english);
        return reading;
    }
    if (in.size() > kLargestFile) {
        faults.add(QStringLiteral("datoteka je večja od 64 KiB, zato ni nastavitev; veljajo privzete nastavitve"),
                   QStringLiteral("the file is larger than 64 KiB, so it is not the settings; the defaults apply"));
        return reading;
    }
    const QByteArray bytes = in.readAll();
    for (const TwoLanguageText& fault : SchoolSettingsFileFaults(file))
        faults.add(fault.slovenian, fault.english);

    QSettings settings(file, QSettings::IniFormat);
    settings.setFallbacksEnabled(false);
    if (settings.status() != QSettings::NoError) {
        faults.add(QStringLiteral("datoteka ni v obliki INI; veljajo privzete nastavitve"),
                   QStringLiteral("the file is not in INI form; the defaults apply"));
        return reading;
    }
    for (const QString& key : settings.allKeys()) {
        // This format's comments begin with ";"; a setting put out of use
        // with "#", as in most configuration files, is a comment too.
        if (key.section(u'/', -1).startsWith(u'#'))
            continue;
        if (key != kScaleKey && key != kFolderKey && key != kOnlyThereKey)
            faults.add(QStringLiteral("neznana nastavitev %1; prezrta").arg(Written(key)),
                       QStringLiteral("unknown setting %1; ignored").arg(Written(key)));
    }
    for (const QString& key : KeysGivenTwice(bytes))
        faults.add(QStringLiteral("%1 je nastavljena večkrat; velja zadnja vrednost").arg(key),
                   QStringLiteral("%1 is set more than once; the last value applies").arg(key));
    ReadScale(settings, reading.settings, faults);
    ReadFolder(settings, bytes, reading.settings, faults);
    ReadOnlyThere(settings, reading.settings, faults);
    return reading;
}

void CheckSchoolFolder(SchoolSettingsReading& reading, std::chrono::milliseconds wait)
{
    const QString folder = reading.settings.folder;
    if (folder.isEmpty())
        return;
    const QString root = DropFolderRoot(folder);
    const QString problem = CheckWithin(
        [root] {
            const QFileInfo info(root);
            if (!info.exists())
                return QStringLiteral("ne obstaja ali ni dosegljiva");
            if (!info.isDir())
                return QStringLiteral("ni mapa");
            return QString();
        },
        wait, root);
    if (problem.isEmpty())
        return;
    // A folder that did not answer has its own words already.
    const bool answered = !problem.startsWith(QStringLiteral("mapa »"));
    const QString slovenian = answered ? QStringLiteral("mapa »%1« %2").arg(QDir::toNativeSeparators(root), problem)
                                       : problem;
    const QString english =
        QStringLiteral("the folder \"%1\" %2")
            .arg(QDir::toNativeSeparators(root),
                 !answered ? QStringLiteral("does not answer")
                 : problem == u"ni mapa" ? QStringLiteral("is not a folder")
                                         : QStringLiteral("does not exist or cannot be reached"));
    Faults faults(reading.faults, reading.file);
    faults.add(QStringLiteral("%1=%2: %3; poročila se shranijo v mapo Dokumenti").arg(Written(kFolderKey), folder, slovenian),
               QStringLiteral("%1=%2: %3; reports are saved into Documents").arg(Written(kFolderKey), folder, english));
}

QString PrintableText(const QString& text)
{
    QString printable;
    printable.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            printable += (c.unicode() < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                         + QString::number(c.unicode(), 16).toUpper().rightJustified(c.unicode() < 0x100 ? 2 : 4, u'0');
        else
            printable += c;
    }
    return printable;
}

void WriteSettingsFaults(const SchoolSettingsReading& reading, const QString& command, HelpLanguage language,
                         QTextStream& err)
{
    for (const TwoLanguageText& fault : reading.faults)
        err << command << QStringLiteral(": ") << PrintableText(fault.in(language)) << Qt::endl;
}

int PrintSchoolSettings(const SchoolSettingsReading& reading, HelpLanguage language, QTextStream& out)
{
    const bool sl = language == HelpLanguage::Slovenian;
    const SchoolSettings& s = reading.settings;
    const QString byDefault = sl ? QStringLiteral(" (privzeto)") : QStringLiteral(" (default)");
    out << (sl ? QStringLiteral("Nastavitve šole: ") : QStringLiteral("School settings: ")) << PrintableText(reading.file);
    if (!reading.found)
        out << (sl ? QStringLiteral(" (datoteke ni: veljajo privzete nastavitve)")
                   : QStringLiteral(" (no such file: the defaults apply)"));
    out << '\n'
        << "[grading]\n"
        << "scale=" << GradingScaleSetting(s.scale) << (s.scaleSet ? QString() : byDefault) << '\n'
        << "[saving]\n"
        << "folder=" << PrintableText(s.folder);
    if (s.folder.isEmpty())
        out << (sl ? QStringLiteral(" (ni nastavljena: okno za shranjevanje se odpre v mapi, iz katere je bil "
                                    "program zagnan)")
                   : QStringLiteral(" (not set: the save dialog opens in the folder the program was started from)"));
    out << '\n' << "only_there=" << (s.onlyThere ? "true" : "false") << '\n';
    if (reading.faults.empty()) {
        out << (sl ? QStringLiteral("Napak ni.") : QStringLiteral("No faults.")) << Qt::endl;
        return 0;
    }
    out << (sl ? QStringLiteral("Napake (%1):") : QStringLiteral("Faults (%1):")).arg(reading.faults.size()) << '\n';
    for (const TwoLanguageText& fault : reading.faults)
        out << QStringLiteral("  ") << PrintableText(fault.in(language)) << '\n';
    out << Qt::flush;
    return 1;
}

}  // namespace kvizomat
