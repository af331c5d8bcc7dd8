// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped example of the school's settings file: what to do with it, then
// each declared key with its words in both languages and a value to start from.
#include "SchoolSettingsExample.h"

#include "SchoolSettingsKeys.h"

#include <QStringList>

namespace kvizomat {

namespace {

// These lines carry their own comment marks and do not pass through Commented. The last one ends
// in a newline, so the "\n[" of the first section leaves an empty line after it.
constexpr char16_t kAboutTheFile[] =
    u"# SPDX-License-Identifier: GPL-3.0-or-later\n"
    u";\n"
    u"; Kvizomat: nastavitve šole / the school's settings\n"
    u";\n"
    u"; Kopirajte to datoteko v /etc/xdg/kvizomat/kvizomat.conf in odstranite \";\"\n"
    u"; pred nastavitvami, ki jih želite. Učenci je ne morejo spremeniti; nastavitve\n"
    u"; v njihovih domačih mapah se ne berejo. Preverite jo s\n"
    u";     kvizomat --preveri-nastavitve\n"
    u"; ki izpiše veljavne nastavitve in vsako napako (izhod 1 ob napaki).\n"
    u"; Napačna vrednost učenca nikoli ne ustavi: velja privzeta vrednost tiste\n"
    u"; nastavitve, napaka pa se izpiše na standardni izhod za napake.\n"
    u";\n"
    u"; Copy this file to /etc/xdg/kvizomat/kvizomat.conf and remove the \";\" before\n"
    u"; the settings you want. Pupils cannot change it; settings in their home\n"
    u"; folders are never read. Check it with\n"
    u";     kvizomat --check-settings\n"
    u"; which prints the settings in force and every fault (exit status 1 on one).\n"
    u"; A bad value never stops a pupil: that setting keeps its default, and the\n"
    u"; fault is written to standard error.\n";

// Each line of the text as a comment.
QString Commented(const QString& text)
{
    QString lines;
    // "a\nb" becomes "; a\n; b\n". The text should not end in a newline itself, or a bare "; "
    // line would follow.
    for (const QString& line : text.split(u'\n'))
        lines += QStringLiteral("; ") + line + u'\n';
    return lines;
}

}  // namespace

QString SchoolSettingsExample()
{
    QString text = QString::fromUtf16(kAboutTheFile);
    QString group;
    for (const SchoolSettingKey& key : SchoolSettingKeys()) {
        // The section header is written without ";", so an administrator only has to uncomment the
        // setting below it. Keys of one group must be adjacent here too, or the section would be
        // opened twice.
        if (group != QStringView(key.group)) {
            group = QString::fromUtf16(key.group);
            text += QStringLiteral("\n[") + group + QStringLiteral("]\n");
        } else {
            text += QStringLiteral(";\n");
        }
        // The default is filled in from the declared key, so the description follows when the
        // default changes.
        const TwoLanguageText about = key.about.With(key.DefaultText());
        // Slovenian words, a bare ";", English words, then the setting itself, such as
        // ";scale=45,60,78,91". The mark has no space after it: removing that one character leaves
        // a valid line.
        text += Commented(about.slovenian) + QStringLiteral(";\n") + Commented(about.english) + u';'
                + QString::fromUtf16(key.name) + u'=' + QString::fromUtf16(key.example) + u'\n';
    }
    return text;
}

}  // namespace kvizomat
