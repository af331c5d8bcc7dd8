// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the school's settings file: each declared key checked by its kind,
// a bad one replaced by its default and named; and --check-settings' view.
#include "SchoolSettings.h"

#include "SchoolSettingsKeys.h"
#include "SettingsOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include "files/FileErrors.h"
#include "files/SaveFolder.h"

#include <cerrno>
#include <vector>

namespace kvizomat {

namespace {

// An administrator's file is small; anything larger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

// "grading/scale" as the file writes it: "[grading] scale".
QString Written(const QString& key)
{
    // Only the first slash divides section from name, so "a/b/c" becomes "[a] b/c". A key without
    // a slash has no section to show and is returned unchanged.
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return key;
    return u'[' + key.left(slash) + QStringLiteral("] ") + key.mid(slash + 1);
}

// A value as read: a list when it held commas.
QString ValueText(const QVariant& value)
{
    // QSettings splits an unquoted INI value at its commas, so "45,64,78,90" arrives as a list of
    // four. toString() on such a list gives an empty text, hence the join.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

// One line of the file that sets a key, as written: its section, its key and
// its value, trimmed. Comments and lines without a key are passed over.
struct WrittenEntry {
    // Empty for entries that stand before the first section header.
    QString section;
    QString key;
    QString value;
};

// A plain second pass over the bytes beside QSettings, which merges repeated keys and unquotes
// values. The entries keep the file's order and its duplicates.
std::vector<WrittenEntry> WrittenEntries(const QByteArray& bytes)
{
    std::vector<WrittenEntry> entries;
    QString section;
    for (const QString& raw : QString::fromUtf8(bytes).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // indexOf gives -1 for a line without "=" and 0 for one with nothing before it; neither
        // names a key. Only the first "=" divides, so the value may hold more of them.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        entries.push_back({section, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return entries;
}

// The value of the key exactly as the file writes it (trimmed, without
// surrounding quotes), or nothing when the file has none.
std::optional<QString> RawValue(const QByteArray& bytes, const SchoolSettingKey& key)
{
    for (WrittenEntry& entry : WrittenEntries(bytes)) {
        if (entry.section != QStringView(key.group) || entry.key != QStringView(key.name))
            continue;
        QString& value = entry.value;
        // The length test keeps a lone quote mark from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    // Nothing is different from empty: "scale=" gives an empty string, a file without the key
    // gives this.
    return std::nullopt;
}

// The keys the file sets more than once, as it writes them ("[grading]
// scale"): the format keeps the last without a word.
QStringList KeysGivenTwice(const QByteArray& bytes)
{
    // Each repeated key is listed once: set three times, it is still a single entry, and a single
    // fault for the administrator.
    QStringList seen;
    QStringList twice;
    for (const WrittenEntry& entry : WrittenEntries(bytes)) {
        const QString key = u'[' + entry.section + QStringLiteral("] ") + entry.key;
        if (seen.contains(key)) {
            if (!twice.contains(key))
                twice << key;
        } else {
            seen << key;
        }
    }
    return twice;
}

// Collects faults into a list it does not own, putting the file's name before both languages'
// words. The list must outlive this object.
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

// One key as its kind reads it; a refused value leaves the default, and a
// value that needs another key given holds only with it.
void ReadKey(const SchoolSettingKey& key, const QSettings& settings, const QByteArray& bytes,
             SchoolSettingsReading& reading, Faults& faults)
{
    // A key the file leaves out is no fault: the default stored beforehand stays, and the key does
    // not appear in reading.given.
    if (!settings.contains(key.Path()))
        return;
    // The kind gets the value twice: as QSettings understood it, and as the file spells it.
    const SettingVerdict verdict = key.kind->read(ValueText(settings.value(key.Path())), RawValue(bytes, key));
    const QString written = key.Written();
    const TwoLanguageText refused = key.refused.With(key.DefaultText());
    // Notes are reported whatever becomes of the value; one that is accepted below can still leave
    // faults behind.
    for (const TwoLanguageText& note : verdict.notes)
        faults.add(written + note.slovenian, written + note.english);
    // The fault joins the reason for the refusal to what applies instead. Nothing is stored, so
    // the default put there by ReadSchoolSettings stays in force.
    if (verdict.refusal) {
        faults.add(written + verdict.refusal->slovenian + QStringLiteral("; ") + refused.slovenian,
                   written + verdict.refusal->english + QStringLiteral("; ") + refused.english);
        return;
    }
    if (!verdict.value)
        return;
    // The needed key must already be in reading.given, so it has to be declared before this one.
    // With only_there=true and no folder accepted, true differs from the default false, so a fault
    // is added and false stays. only_there=false asks for nothing beyond the default and passes.
    if (key.needs && *verdict.value != key.byDefault && !reading.given.contains(QString::fromUtf16(key.needs))) {
        const QString value = written + u'=' + key.kind->written(*verdict.value) + u' ';
        const QString needed = u' ' + Written(QString::fromUtf16(key.needs)) + QStringLiteral("; ");
        faults.add(value + QString::fromUtf16(key.without.slovenian) + needed + refused.slovenian,
                   value + QString::fromUtf16(key.without.english) + needed + refused.english);
        return;
    }
    key.Store(reading.settings, *verdict.value);
    // Only some keys have such a flag; for grading/scale it is scaleSet.
    if (key.given)
        reading.settings.*key.given = true;
    // Reached only once the value is stored, so a refused key never satisfies another key's need
    // and is still shown as unset by PrintSchoolSettings.
    reading.given << key.Path();
}

// The file's own keys: each declared one read, every other named.
void ReadKeys(const QString& file, const QByteArray& bytes, SchoolSettingsReading& reading, Faults& faults)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setFallbacksEnabled(false);
    // An error here ends the reading before a single key is taken, so the defaults apply as a
    // whole, not in part.
    if (settings.status() != QSettings::NoError) {
        faults.add(QStringLiteral("datoteka ni v obliki INI; veljajo privzete nastavitve"),
                   QStringLiteral("the file is not in INI form; the defaults apply"));
        return;
    }
    for (const QString& key : settings.allKeys()) {
        // This format's comments begin with ";"; a setting put out of use
        // with "#", as in most configuration files, is a comment too.
        if (key.section(u'/', -1).startsWith(u'#'))
            continue;
        // A misspelt "grading/scal" is named as "[grading] scal", and the remaining keys are read
        // all the same.
        if (!SchoolSettingKeyAt(key))
            faults.add(QStringLiteral("neznana nastavitev %1; prezrta").arg(Written(key)),
                       QStringLiteral("unknown setting %1; ignored").arg(Written(key)));
    }
    for (const QString& key : KeysGivenTwice(bytes))
        faults.add(QStringLiteral("%1 je nastavljena večkrat; velja zadnja vrednost").arg(key),
                   QStringLiteral("%1 is set more than once; the last value applies").arg(key));
    // In the order of declaration, not of the file: ReadKey looks up a needed key among those
    // already accepted.
    for (const SchoolSettingKey& key : SchoolSettingKeys())
        ReadKey(key, settings, bytes, reading, faults);
}

}  // namespace

QString SchoolSettingsFile()
{
    const QStringList candidates = SchoolSettingsCandidates();
    for (const QString& file : candidates) {
        // exists() follows a link and is false where its target is missing. Such a link still ends
        // the search, so no later candidate takes its place.
        const QFileInfo info(file);
        if (info.exists() || info.isSymLink())
            return file;
    }
    // With no file anywhere, the first place is named as the one looked in; an empty list gives an
    // empty name.
    return candidates.value(0);
}

SchoolSettingsReading ReadSchoolSettings()
{
    return ReadSchoolSettings(SchoolSettingsFile());
}

SchoolSettingsReading ReadSchoolSettings(const QString& file)
{
    SchoolSettingsReading reading;
    // The defaults go in first, so that each early return below hands back complete settings and
    // ReadKey only has to overwrite what it accepts.
    for (const SchoolSettingKey& key : SchoolSettingKeys())
        key.Store(reading.settings, key.byDefault);
    reading.file = QDir::toNativeSeparators(file);
    const QFileInfo info(file);
    // A missing file is normal and adds no fault; found stays false.
    if (!info.exists())
        return reading;
    reading.found = true;
    Faults faults(reading.faults, reading.file);

    QFile in(file);
    // Cleared so that a value left by an earlier call is not taken for the reason this open
    // failed.
    errno = 0;
    if (info.isDir() || !in.open(QIODevice::ReadOnly)) {
        // Kept at once, since the calls that build the message may change errno. For a folder no
        // open is tried, and the words come from isDir() instead.
        const int error = errno;
        reading.unreadable = true;
        faults.add(QStringLiteral("datoteke ni mogoče prebrati (%1); veljajo privzete nastavitve")
                       .arg(info.isDir()                        ? QStringLiteral("to je mapa")
                            : error == EACCES || error == EPERM ? QStringLiteral("ni dovoljenja za branje")
                                                                : FileErrorReason(error)),
                   QStringLiteral("the file cannot be read (%1); the defaults apply")
                       .arg(info.isDir() ? QStringLiteral("it is a folder") : in.errorString()));
        return reading;
    }
    // A text from this check ends the reading with the defaults, before any content is read.
    // unreadable stays false.
    if (const std::optional<TwoLanguageText> untrusted = UntrustedSettingsOwner(in)) {
        faults.add(untrusted->slovenian, untrusted->english);
        return reading;
    }
    // Checked before readAll(), so a huge file is not loaded into memory. Exactly 65536 bytes
    // still pass.
    if (in.size() > kLargestFile) {
        faults.add(QStringLiteral("datoteka je večja od 64 KiB, zato ni nastavitev; veljajo privzete nastavitve"),
                   QStringLiteral("the file is larger than 64 KiB, so it is not the settings; the defaults apply"));
        return reading;
    }
    const QByteArray bytes = in.readAll();
    // These faults do not stop the reading: the keys are still read, and their faults follow in
    // the list.
    for (const TwoLanguageText& fault : SchoolSettingsFileFaults(file))
        faults.add(fault.slovenian, fault.english);

    ReadKeys(file, bytes, reading, faults);
    return reading;
}

// Adds at most one fault and leaves reading.settings as it is, so the folder stays in force even
// when the check fails.
void CheckSchoolFolder(SchoolSettingsReading& reading, std::chrono::milliseconds wait)
{
    const QString folder = reading.settings.folder;
    if (folder.isEmpty())
        return;
    const QString root = DropFolderRoot(folder);
    // The lambda holds its own copy of root and does not depend on this function's variables. An
    // empty answer means the folder is there.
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
    // The English words are chosen by comparing the Slovenian ones, so "ni mapa" here and in the
    // lambda must change together, as must the opening "mapa »" that marks a folder without an
    // answer.
    const QString english = QStringLiteral("the folder \"%1\" %2")
                                .arg(QDir::toNativeSeparators(root),
                                     !answered               ? QStringLiteral("does not answer")
                                     : problem == u"ni mapa" ? QStringLiteral("is not a folder")
                                                             : QStringLiteral("does not exist or cannot be reached"));
    const QString key = Written(QStringLiteral("saving/folder"));
    Faults faults(reading.faults, reading.file);
    // The arguments go into one arg() call, which fills all places at once; chained calls would
    // also replace a "%1" that the folder's own name contains.
    faults.add(QStringLiteral("%1=%2: %3; poročila se shranijo v mapo Dokumenti").arg(key, folder, slovenian),
               QStringLiteral("%1=%2: %3; reports are saved into Documents").arg(key, folder, english));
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
    // The faults hold the file's text as it was read; escaping happens only here and in
    // PrintSchoolSettings, on the way out.
    for (const TwoLanguageText& fault : reading.faults)
        err << command << QStringLiteral(": ") << PrintableText(fault.in(language)) << Qt::endl;
}

int PrintSchoolSettings(const SchoolSettingsReading& reading, HelpLanguage language, QTextStream& out)
{
    const bool sl = language == HelpLanguage::Slovenian;
    out << (sl ? QStringLiteral("Nastavitve šole: ") : QStringLiteral("School settings: "))
        << PrintableText(reading.file);
    if (!reading.found)
        out << (sl ? QStringLiteral(" (datoteke ni: veljajo privzete nastavitve)")
                   : QStringLiteral(" (no such file: the defaults apply)"));
    out << '\n';
    QString group;
    for (const SchoolSettingKey& key : SchoolSettingKeys()) {
        // A header is written whenever the group changes, so keys of one group must be declared
        // next to each other or their header would appear twice.
        if (group != QStringView(key.group)) {
            group = QString::fromUtf16(key.group);
            out << '[' << group << "]\n";
        }
        out << QString::fromUtf16(key.name) << '=' << PrintableText(key.kind->written(key.In(reading.settings)));
        // The remark also follows a key whose value was refused, since that is not in given
        // either. Keys without such words, like only_there, show the bare value.
        if (!key.unset.Empty() && !reading.given.contains(key.Path()))
            out << QStringLiteral(" (") << key.unset.With(key.DefaultText()).in(language) << ')';
        out << '\n';
    }
    // The faults alone decide the exit status: a missing file with the defaults in force gives 0.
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
