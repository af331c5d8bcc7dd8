// SPDX-License-Identifier: GPL-3.0-or-later
// The installers' settings writer: each declared key's option read from the
// installer's command line, its value written as the key's kind writes it,
// and the file read back as the program reads it.
#include "SchoolSettingsFile.h"

#include "SchoolSettings.h"
#include "SchoolSettingsKeys.h"
#include "SettingsOwner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kvizomat::installer {

namespace {

bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

QStringList SplitInstallerArguments(QStringView arguments)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = arguments.size();
    while (i < n) {
        while (i < n && IsSpace(arguments[i]))
            ++i;
        if (i == n)
            break;
        QString token;
        bool quoted = false;
        for (; i < n && (quoted || !IsSpace(arguments[i])); ++i) {
            if (arguments[i] == u'"')
                quoted = !quoted;
            else
                token += arguments[i];
        }
        out << token;
    }
    return out;
}

QStringView WithoutProgram(QStringView commandLine)
{
    qsizetype i = 0;
    const qsizetype n = commandLine.size();
    if (n > 0 && commandLine[0] == u'"') {
        i = commandLine.indexOf(u'"', 1);
        i = i < 0 ? n : i + 1;
    }
    while (i < n && !IsSpace(commandLine[i]))
        ++i;
    while (i < n && IsSpace(commandLine[i]))
        ++i;
    return commandLine.mid(i);
}

// The key whose option the argument's name is: "--lestvica".
const SchoolSettingKey* KeyOfOption(const QString& name)
{
    for (const SchoolSettingKey& key : SchoolSettingKeys())
        if (key.Option() == name)
            return &key;
    return nullptr;
}

ParsedRequest ParseRequest(const QStringList& arguments)
{
    ParsedRequest parsed;
    Request request;
    bool remove = false;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        const QString value = equals < 0 ? QString() : argument.mid(equals + 1).trimmed();
        const SchoolSettingKey* key = KeyOfOption(name);
        if (key && equals >= 0) {
            if (!value.isEmpty())
                request.values.given[QString::fromUtf16(key->property)] = value;
        } else if (argument == QLatin1String("--odstrani")) {
            remove = true;
        } else {
            parsed.error = QStringLiteral("neznan argument: %1").arg(argument);
            return parsed;
        }
    }
    if (remove && !request.values.Empty()) {
        parsed.error = QStringLiteral("--odstrani ne sprejme nastavitev");
        return parsed;
    }
    if (!remove && arguments.isEmpty()) {
        QStringList options;
        for (const SchoolSettingKey& key : SchoolSettingKeys())
            options << key.Option() + u'=';
        parsed.error =
            QStringLiteral("manjkajo nastavitve (%1) ali --odstrani").arg(options.join(QStringLiteral(", ")));
        return parsed;
    }
    request.action = remove ? Request::Action::Remove : Request::Action::Write;
    parsed.request = request;
    return parsed;
}

Outcome WriteSchoolSettings(const QString& file, const SchoolValues& values)
{
    if (values.Empty())
        return {};
    const QString shown = QDir::toNativeSeparators(file);
    const Outcome notWritten = {false, QStringLiteral("nastavitev šole ni bilo mogoče zapisati v »%1«").arg(shown)};
    // Written beside the file and checked there first: a refused value
    // leaves the school's file as it was. A new file, so that what was there
    // before, even a file QSettings cannot read, gives way to exactly these
    // values.
    const QString draft = file + QStringLiteral(".new");
    // A refused installation leaves no trace: not the draft, nor the folder
    // it made for it (rmdir only removes an empty one).
    const QString folder = QFileInfo(file).absolutePath();
    const bool folderWasThere = QFileInfo(folder).isDir();
    const auto refused = [&](const Outcome& outcome) {
        QFile::remove(draft);
        if (!folderWasThere)
            QDir().rmdir(folder);
        return outcome;
    };
    if (QFile::exists(draft) && !QFile::remove(draft))
        return notWritten;
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings(draft, QSettings::IniFormat);
        for (const SchoolSettingKey& key : SchoolSettingKeys())
            if (const auto given = values.given.find(QString::fromUtf16(key.property)); given != values.given.end())
                settings.setValue(key.Path(), key.kind->installed(given->second));
        settings.sync();
        status = settings.status();
    }
    if (status != QSettings::NoError)
        return refused(notWritten);
    // The program trusts only a file the administrators own; one this
    // account cannot give them would be refused by every pupil's program.
    if (!GiveSettingsToAdministrators(draft))
        return refused({false, QStringLiteral("nastavitve šole niso zapisane: lastnik »%1« ne more biti skupina "
                                              "Skrbniki (Administrators); nastavitve šole zapiše le namestitev, "
                                              "zagnana kot skrbnik")
                                   .arg(shown)});
    const SchoolSettingsReading reading = ReadSchoolSettings(draft);
    if (!reading.faults.empty()) {
        QStringList faults;
        for (const TwoLanguageText& fault : reading.faults)
            faults << QString(fault.slovenian).replace(QDir::toNativeSeparators(draft), shown);
        return refused(
            {false, QStringLiteral("nastavitve šole niso zapisane: %1").arg(faults.join(QStringLiteral("; ")))});
    }
    // The file's escapes must give the program the very folder the
    // administrator typed, not one that merely reads without a fault.
    for (const SchoolSettingKey& key : SchoolSettingKeys()) {
        const auto given = values.given.find(QString::fromUtf16(key.property));
        if (given == values.given.end() || !key.kind->readsBackOtherwise)
            continue;
        const QString read = key.kind->written(key.In(reading.settings));
        if (read != given->second.trimmed())
            return refused(
                {false, QStringLiteral("nastavitve šole niso zapisane: %1")
                            .arg(QString::fromUtf16(key.kind->readsBackOtherwise).arg(given->second, read))});
    }
    if ((QFile::exists(file) && !QFile::remove(file)) || !QFile::rename(draft, file))
        return refused(notWritten);
    return {};
}

Outcome RemoveSchoolSettings(const QString& file)
{
    QFile settings(file);
    if (settings.exists() && !settings.remove())
        return {false, QStringLiteral("nastavitev šole v »%1« ni bilo mogoče odstraniti: %2")
                           .arg(QDir::toNativeSeparators(file), settings.errorString())};
    // rmdir only removes an empty folder.
    QDir().rmdir(QFileInfo(file).absolutePath());
    return {};
}

}  // namespace kvizomat::installer
