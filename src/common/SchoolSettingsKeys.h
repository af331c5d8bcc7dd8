// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the school's settings file, declared once
// (SchoolSettingsKeys.cpp): what the reader reads, --check-settings prints,
// the installers' settings writer takes as options and the shipped example
// file explains all follow that table.
#pragma once

#include "SchoolSettings.h"
#include "SchoolSettingsKinds.h"

#include <QString>

#include <variant>
#include <vector>

namespace kvizomat {

// Words of the table in both languages; "%1" in them is the key's default as
// the file writes it.
struct SettingWords {
    const char16_t* slovenian = u"";
    const char16_t* english = u"";

    bool Empty() const { return *slovenian == 0; }
    // With the default put in.
    TwoLanguageText With(const QString& byDefault) const;
};

struct SchoolSettingKey {
    const char16_t* group;  // the file's section: "grading"
    const char16_t* name;   // the key in it: "scale"
    // The installers' name for it: the MSI property LESTVICA, the NSIS
    // option /LESTVICA=, the settings writer's --lestvica=. Upper case and
    // "_" only: a cmake script reads it from the table.
    const char16_t* property;
    const SettingKind* kind;
    // Where the value in force goes, of the kind's type.
    std::variant<GradingScale SchoolSettings::*, QString SchoolSettings::*, bool SchoolSettings::*> field;
    SettingValue byDefault;
    // What holds instead of a refused value: "velja %1".
    SettingWords refused;
    // What --check-settings adds after a value the file did not give; none
    // says nothing.
    SettingWords unset = {};
    // Set when the file gives the value in force (the class overview asks).
    bool SchoolSettings::*given = nullptr;
    // A value other than the default holds only with this key given
    // ("only there" needs a folder), else it is refused with these words
    // before the other key's name.
    const char16_t* needs = nullptr;
    SettingWords without = {};
    // The shipped example: the commented value and what it says of the key.
    const char16_t* example;
    SettingWords about;

    // "grading/scale", as the settings format names it.
    QString Path() const;
    // "[grading] scale", as the file writes it and the faults name it.
    QString Written() const;
    // The installers' settings writer's option: "--lestvica".
    QString Option() const;
    // The default as the file writes it.
    QString DefaultText() const;
    SettingValue In(const SchoolSettings& settings) const;
    void Store(SchoolSettings& settings, const SettingValue& value) const;
};

// Every key, in the order the file, the check and the example show them.
const std::vector<SchoolSettingKey>& SchoolSettingKeys();
// The key at that path ("saving/folder"); nullptr for one not declared.
const SchoolSettingKey* SchoolSettingKeyAt(const QString& path);

}  // namespace kvizomat
