// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of value a key of the school's settings file holds (a grading
// scale, a folder, a switch): how the file's text is checked and read, how
// the value is written back, and what the installers' settings writer puts
// in the file for an administrator's words. The keys themselves are declared
// in SchoolSettingsKeys.cpp; a new kind of key adds its kind here.
#pragma once

#include "CommandLine.h"
#include "scoring/GradingScale.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <variant>
#include <vector>

namespace kvizomat {

// A key's value in force; each kind holds one of these.
using SettingValue = std::variant<GradingScale, QString, bool>;

// What one key's text in the file came to. The words follow the key as the
// file writes it: "[grading] scale" + "=»45,40« ni lestvica: …".
struct SettingVerdict {
    std::optional<SettingValue> value;       // nothing: refused, or left empty
    std::optional<TwoLanguageText> refusal;  // why the value is refused
    std::vector<TwoLanguageText> notes;      // faults that still keep the value
};

struct SettingKind {
    // text: the value as the file's format reads it; raw: exactly as the
    // line writes it, where escapes may have changed it.
    SettingVerdict (*read)(const QString& text, const std::optional<QString>& raw);
    // The value as the file writes it ("45,64,78,90", "true").
    QString (*written)(const SettingValue& value);
    // What the installers' writer puts in the file for an administrator's
    // words (a scale as a list, "da" as true).
    QVariant (*installed)(const QString& given);
    // For a kind read verbatim: what the installers' writer says when the
    // file would read back another value ("%1" given, "%2" read). A kind
    // whose value may be written otherwise (a scale with blanks) has none.
    const char16_t* readsBackOtherwise = nullptr;
};

// Four limits, whole or with one decimal, each above the last.
extern const SettingKind kScaleSetting;
// An absolute folder that may hold {razred}.
extern const SettingKind kFolderSetting;
// true or false (also 1, 0, yes, no; for the installers da and ne).
extern const SettingKind kSwitchSetting;

// "45,64,78,90" or "45,60,77.5,91": four limits, whole or with one decimal,
// above 0, at most 100, each above the last. Nothing on any fault.
std::optional<GradingScale> ParseGradingScale(const QString& text);
// The scale as the file writes it ("45,64,77.5,90").
QString GradingScaleSetting(const GradingScale& scale);

}  // namespace kvizomat
