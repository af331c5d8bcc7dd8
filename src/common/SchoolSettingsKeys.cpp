// SPDX-License-Identifier: GPL-3.0-or-later
// The school's settings, one entry a key. A new key is a new entry here (and
// a field in SchoolSettings); a new kind of value a new SettingKind. The
// group, name and property are fixed once a school's file or installation
// uses them.
#include "SchoolSettingsKeys.h"

namespace kvizomat {

const std::vector<SchoolSettingKey>& SchoolSettingKeys()
{
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid. The order matters: a key named in .needs comes before the key that needs it, and keys
    // of one group stand together, because the printed settings and the example open a section at
    // each change of group. In each entry, .byDefault must hold the same type as the member .field
    // points to, or Store throws.
    static const std::vector<SchoolSettingKey> keys = {
        {
            .group = u"grading",
            .name = u"scale",
            .property = u"LESTVICA",
            .kind = &kScaleSetting,
            .field = &SchoolSettings::scale,
            .byDefault = GradingScale{},
            .refused = {u"velja privzeta lestvica %1", u"the default scale %1 applies"},
            .unset = {u"privzeto", u"default"},
            .given = &SchoolSettings::scaleSet,
            .example = u"45,60,78,91",
            .about = {u"Lestvica ocen: najnižji odstotki točk za oceno 2, 3, 4 in 5; cela števila\n"
                      u"ali z eno decimalko (s piko), naraščajoče, nad 0 in največ 100.\n"
                      u"Privzeto: %1. Poročilo izpiše lestvico, po kateri je ocenjeno.",
                      u"Grading scale: the lowest share of the points, in percent, for grades 2, 3,\n"
                      u"4 and 5; whole or with one decimal (a point), increasing, above 0, at most\n"
                      u"100. Default: %1. Each report prints the scale it was graded by."},
        },
        {
            .group = u"saving",
            .name = u"folder",
            .property = u"MAPA",
            .kind = &kFolderSetting,
            .field = &SchoolSettings::folder,
            .byDefault = QString(),
            .refused = {u"okno za shranjevanje se odpre kot brez te nastavitve",
                        u"the save dialog opens as without this setting"},
            .unset = {u"ni nastavljena: okno za shranjevanje se odpre v mapi, iz katere je bil program zagnan",
                      u"not set: the save dialog opens in the folder the program was started from"},
            .example = u"/srv/kvizomat/{razred}",
            .about = {u"Mapa za poročila: okno za shranjevanje se odpre v njej. {razred} se\n"
                      u"zamenja z razredom na koncu učenčevega imena (\"Ana Novak 5.a\" -> 5.a),\n"
                      u"pri imenu brez razreda z \"brez razreda\". Mapa pred {razred} mora obstajati.\n"
                      u"Mape razredov naredi skrbnik (drop-folder.sh ob tej datoteki): kamor lahko\n"
                      u"pišejo tudi drugi računi, program ne naredi nobene mape, razred brez svoje\n"
                      u"mape pa shranjuje kar v mapo samo. Če mapa ni dosegljiva, se okno odpre v\n"
                      u"mapi Dokumenti in učenec izve, zakaj. Privzeto: mapa, iz katere je bil\n"
                      u"program zagnan.",
                      u"Report folder: the save dialog opens there. {razred} becomes the class at\n"
                      u"the end of the pupil's name (\"Ana Novak 5.a\" -> 5.a), or \"brez razreda\" for\n"
                      u"a name without one. The folder before {razred} must exist. The class folders\n"
                      u"are the administrator's to make (drop-folder.sh beside this file): where other\n"
                      u"accounts may write, the program makes no folder, and a class without its\n"
                      u"folder saves into the folder itself. Where the folder cannot be reached, the\n"
                      u"dialog opens in Documents and the pupil is told why. Default: the folder the\n"
                      u"program was started from."},
        },
        {
            .group = u"saving",
            .name = u"only_there",
            .property = u"SAMO_TAM",
            .kind = &kSwitchSetting,
            .field = &SchoolSettings::onlyThere,
            .byDefault = false,
            .refused = {u"velja %1", u"%1 applies"},
            .needs = u"saving/folder",
            .without = {u"brez veljavne mape", u"without a valid"},
            .example = u"false",
            .about = {u"true: učenec le potrdi ime datoteke v tej mapi in ne more drugam.",
                      u"true: the pupil only confirms the file name in this folder, and cannot go\n"
                      u"elsewhere. Default: %1."},
        },
    };
    return keys;
}

const SchoolSettingKey* SchoolSettingKeyAt(const QString& path)
{
    // Paths are compared exactly, case included. The pointer leads into the static table and is
    // not the caller's to delete; null means that no such key is declared, which ReadKeys reports
    // as an unknown setting.
    for (const SchoolSettingKey& key : SchoolSettingKeys())
        if (key.Path() == path)
            return &key;
    return nullptr;
}

TwoLanguageText SettingWords::With(const QString& byDefault) const
{
    // replace() rather than arg(), because many of these words have no "%1" and must pass
    // unchanged, where arg() would print a warning. "%1 applies" with "false" becomes "false
    // applies".
    return {QString::fromUtf16(slovenian).replace(QStringLiteral("%1"), byDefault),
            QString::fromUtf16(english).replace(QStringLiteral("%1"), byDefault)};
}

QString SchoolSettingKey::Path() const
{
    // The form QSettings uses for a key in a section, "grading/scale". It is also what
    // reading.given and .needs hold, so the three can be compared directly.
    return QString::fromUtf16(group) + u'/' + QString::fromUtf16(name);
}

QString SchoolSettingKey::Written() const
{
    // The form for people, "[grading] scale", the same as KeysGivenTwice builds from the file's
    // lines.
    return u'[' + QString::fromUtf16(group) + QStringLiteral("] ") + QString::fromUtf16(name);
}

QString SchoolSettingKey::Option() const
{
    // Derived from the property, not from the key's name: SAMO_TAM gives "--samo-tam". Changing a
    // property therefore changes the option too.
    return QStringLiteral("--") + QString::fromUtf16(property).toLower().replace(u'_', u'-');
}

QString SchoolSettingKey::DefaultText() const
{
    // Written by the key's own kind, so the default looks the same in faults, in the example and
    // in the printed settings.
    return kind->written(byDefault);
}

SettingValue SchoolSettingKey::In(const SchoolSettings& settings) const
{
    // field holds a pointer to a member of one of several types; visit picks the right one and
    // wraps a copy of it, so changing the result does not touch the settings.
    return std::visit([&](auto member) { return SettingValue(settings.*member); }, field);
}

void SchoolSettingKey::Store(SchoolSettings& settings, const SettingValue& value) const
{
    // The member's type decides which alternative is taken out of the value. A value of another
    // type throws std::bad_variant_access, so a kind must yield the type of the field it is
    // declared with.
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            // Only the value is written. The key's given flag is left to ReadKey, since defaults
            // are stored through here as well and must not count as set by the school.
            settings.*member = std::get<Value>(value);
        },
        field);
}

}  // namespace kvizomat
