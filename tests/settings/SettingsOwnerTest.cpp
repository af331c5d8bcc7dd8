// SPDX-License-Identifier: GPL-3.0-or-later
// Whose settings file the program trusts on Windows: the Administrators' or
// SYSTEM's only. Built for Windows and run under Wine, which records no
// Windows owner (every file is the Unix user's, and a new owner is not
// kept), so what runs there is the verdict on owners and what the program
// does with a file it wrote and gave to the Administrators.
#include "SchoolSettings.h"
#include "SettingsOwnerWindows.h"

#include "support/QtPrinting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvizomat {
namespace {

TEST(SettingsOwnerTest, OnlyTheAdministratorsAndSystemAreTrusted)
{
    struct Case {
        const char* sid;
        const char* who;
        bool trusted;
    };
    const Case cases[] = {
        {"S-1-5-32-544", "Administrators", true},
        {"S-1-5-18", "SYSTEM", true},
        {"S-1-5-32-545", "Users", false},
        {"S-1-1-0", "Everyone", false},
        {"S-1-5-11", "Authenticated Users", false},
        {"S-1-3-0", "CREATOR OWNER", false},
        {"S-1-5-19", "LOCAL SERVICE", false},
        {"S-1-5-32-547", "Power Users", false},
        // An administrator's own account is one user among others: what it
        // writes is the administrators' only once given to them.
        {"S-1-5-21-1004336348-1177238915-682003330-500", "the Administrator account", false},
        {"S-1-5-21-1004336348-1177238915-682003330-1001", "a pupil", false},
        {"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", "TrustedInstaller", false},
        {"S-1-5-32-544-1", "not Administrators, though it starts so", false},
        {"Administrators", "a name, not a SID", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAdministratorsOrSystem(QString::fromLatin1(c.sid)), c.trusted) << c.sid << " (" << c.who << ")";
}

// A file given to the Administrators is read; one that cannot be given to
// them (an account that is not an administrator's) is refused by the
// program, named on the way. Under Wine every file is read, whoever made it.
TEST(SettingsOwnerTest, AFileGivenToTheAdministratorsIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kvizomat.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[grading]\nscale=45,60,78,91\n");
    }
    const bool given = GiveSettingsToAdministrators(path);
    const SchoolSettingsReading reading = ReadSchoolSettings(path);
    if (!OwnersRecorded()) {
        EXPECT_TRUE(given);
        EXPECT_TRUE(reading.faults.empty());
        EXPECT_TRUE(reading.settings.scaleSet);
        return;
    }
    if (given) {
        EXPECT_TRUE(reading.faults.empty());
        EXPECT_TRUE(reading.settings.scaleSet);
    } else {
        ASSERT_EQ(reading.faults.size(), 1u);
        EXPECT_TRUE(reading.faults[0].english.contains(QStringLiteral("not Administrators or SYSTEM")))
            << reading.faults[0].english.toStdString();
        EXPECT_FALSE(reading.settings.scaleSet);
    }
}

}  // namespace
}  // namespace kvizomat
