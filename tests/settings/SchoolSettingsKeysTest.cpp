// SPDX-License-Identifier: GPL-3.0-or-later
// The declared keys against what follows them: their defaults read back by
// their own kind, and the installers' names the cmake scripts read from the
// table.
#include "SchoolSettingsKeys.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

// A default the kind would refuse would be named as a fault in every
// school's file that leaves the key out of a printed check, and an example
// value it refuses would teach administrators a fault.
TEST(SchoolSettingKeys, EachDefaultAndExampleIsAValueOfItsKind)
{
    QStringList paths;
    for (const SchoolSettingKey& key : SchoolSettingKeys()) {
        SCOPED_TRACE(key.Path().toStdString());
        EXPECT_FALSE(paths.contains(key.Path()));
        paths << key.Path();
        const SettingVerdict example = key.kind->read(QString::fromUtf16(key.example), std::nullopt);
        EXPECT_TRUE(example.value && !example.refusal && example.notes.empty());
        if (key.DefaultText().isEmpty())
            continue;
        const SettingVerdict byDefault = key.kind->read(key.DefaultText(), std::nullopt);
        ASSERT_TRUE(byDefault.value);
        EXPECT_EQ(*byDefault.value, key.byDefault);
    }
    for (const SchoolSettingKey& key : SchoolSettingKeys())
        if (key.needs) {
            EXPECT_TRUE(paths.indexOf(QString::fromUtf16(key.needs)) >= 0
                        && paths.indexOf(QString::fromUtf16(key.needs)) < paths.indexOf(key.Path()))
                << key.Path().toStdString() << " needs a key read before it";
        }
}

// The NSIS installer's options and the MSI's properties come from the table
// through SchoolSettingsKeys.cmake; what it read there is what the settings
// writer takes.
TEST(SchoolSettingKeys, TheInstallersNamesAreTheTables)
{
    QStringList properties;
    QStringList options;
    for (const SchoolSettingKey& key : SchoolSettingKeys()) {
        properties << QString::fromUtf16(key.property);
        options << key.Option();
    }
    EXPECT_EQ(properties.join(u','), QStringLiteral(KVIZOMAT_INSTALLER_PROPERTIES));
    EXPECT_EQ(options.join(u','), QStringLiteral(KVIZOMAT_INSTALLER_OPTIONS));
}

}  // namespace
}  // namespace kvizomat
