// SPDX-License-Identifier: GPL-3.0-or-later
// The school's settings as the Windows installers write them: the raw
// command line they build, and the file read back as the program reads it.
#include "SchoolSettingsFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace kvizomat::installer {
namespace {

QString Text(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void Put(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SchoolSettingsCommandLine, SplitsTheInstallersArgumentsKeepingWhatWindowsWouldMisread)
{
    struct Case {
        const char* commandLine;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        // Windows' rule would make the last backslash escape the quote.
        {R"(--mapa="\\streznik\kvizomat\" --samo-tam="1")",
         {QStringLiteral(R"(--mapa=\\streznik\kvizomat\)"), QStringLiteral("--samo-tam=1")}},
        {R"(--mapa="C:\Šola\5 a\{razred}" --lestvica=45,60,78,91)",
         {QStringLiteral(R"(--mapa=C:\Šola\5 a\{razred})"), QStringLiteral("--lestvica=45,60,78,91")}},
        // MSI properties that are not set.
        {R"(  --lestvica=""	--mapa=""  )", {QStringLiteral("--lestvica="), QStringLiteral("--mapa=")}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitInstallerArguments(QString::fromUtf8(c.commandLine)), c.arguments) << c.commandLine;
}

TEST(SchoolSettingsCommandLine, DropsTheProgramsOwnPath)
{
    EXPECT_EQ(WithoutProgram(uR"("C:\Program Files\Kvizomat\bin\kvizomat-nastavitve.exe" --odstrani)"),
              u"--odstrani");
    EXPECT_EQ(WithoutProgram(u"kvizomat-nastavitve.exe  --mapa=x"), u"--mapa=x");
    EXPECT_EQ(WithoutProgram(uR"("C:\Program Files\Kvizomat\bin\kvizomat-nastavitve.exe")"), u"");
}

TEST(SchoolSettingsCommandLine, ReadsWhatToDo)
{
    const ParsedRequest all = ParseRequest(
        {QStringLiteral("--lestvica=45,60,78,91"), QStringLiteral(R"(--mapa= \\s\k )"), QStringLiteral("--samo-tam=")});
    ASSERT_TRUE(all.request) << all.error.toStdString();
    EXPECT_EQ(all.request->action, Request::Action::Write);
    EXPECT_EQ(all.request->values.scale, QStringLiteral("45,60,78,91"));
    EXPECT_EQ(all.request->values.folder, QStringLiteral(R"(\\s\k)"));
    EXPECT_FALSE(all.request->values.onlyThere) << "an empty value is one not given";

    const ParsedRequest remove = ParseRequest({QStringLiteral("--odstrani")});
    ASSERT_TRUE(remove.request);
    EXPECT_EQ(remove.request->action, Request::Action::Remove);

    for (const QStringList& wrong : {QStringList{}, QStringList{QStringLiteral("--mapa")},
                                     QStringList{QStringLiteral("/MAPA=x")},
                                     QStringList{QStringLiteral("--odstrani"), QStringLiteral("--mapa=x")}}) {
        const ParsedRequest parsed = ParseRequest(wrong);
        EXPECT_FALSE(parsed.request) << wrong.join(u' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty());
    }
}

class SchoolSettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString file_ = dir_.filePath(QStringLiteral("kvizomat/kvizomat.ini"));
};

TEST_F(SchoolSettingsFileTest, WritesExactlyTheGivenValuesAsTheProgramReadsThem)
{
    SchoolValues values;
    values.scale = QStringLiteral("45, 60,78,91");
    values.folder = QStringLiteral(R"(\\streznik\Šola, 5. razredi\{razred})");
    values.onlyThere = QStringLiteral("1");
    ASSERT_TRUE(WriteSchoolSettings(file_, values).ok);

    QSettings read(file_, QSettings::IniFormat);
    EXPECT_EQ(read.allKeys().size(), 3);
    EXPECT_EQ(read.value(QStringLiteral("grading/scale")).toStringList(),
              (QStringList{QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("78"), QStringLiteral("91")}));
    EXPECT_EQ(read.value(QStringLiteral("saving/folder")).toString(), *values.folder);
    EXPECT_EQ(read.value(QStringLiteral("saving/only_there")).toString(), QStringLiteral("true"));
    // UTF-8, and the backslashes escaped as QSettings reads them.
    EXPECT_TRUE(Text(file_).contains(QStringLiteral(R"(folder="\\\\streznik\\Šola, 5. razredi\\{razred}")")))
        << Text(file_).toStdString();
}

TEST_F(SchoolSettingsFileTest, WritesOnlyTheKeysGivenAndReplacesAnOlderFile)
{
    Put(file_, "[grading]\nscale=1,2,3,4\n[saving]\nfolder=/old\n[neznano]\nx=\"unclosed\n");
    SchoolValues values;
    values.folder = QStringLiteral(R"(\\streznik\kvizomat\{razred})");
    ASSERT_TRUE(WriteSchoolSettings(file_, values).ok);
    EXPECT_EQ(Text(file_), QStringLiteral(R"([saving]
folder=\\\\streznik\\kvizomat\\{razred}
)"));
}

TEST_F(SchoolSettingsFileTest, SaveOnlyThereIsTrueOrFalseWhenItIsOneOfTheirWords)
{
    struct Case {
        const char* given;
        const char* written;
    };
    for (const Case c : {Case{"1", "true"}, Case{"DA", "true"}, Case{"true", "true"}, Case{"0", "false"},
                         Case{"ne", "false"}, Case{"morda", "morda"}}) {
        SchoolValues values;
        values.onlyThere = QString::fromUtf8(c.given);
        ASSERT_TRUE(WriteSchoolSettings(file_, values).ok);
        EXPECT_EQ(Text(file_), QStringLiteral("[saving]\nonly_there=%1\n").arg(QString::fromUtf8(c.written)))
            << c.given;
    }
}

TEST_F(SchoolSettingsFileTest, NoValuesLeaveTheFileAsItIs)
{
    ASSERT_TRUE(WriteSchoolSettings(file_, {}).ok);
    EXPECT_FALSE(QFile::exists(file_));
    Put(file_, "[saving]\nfolder=D:/razredi\n");
    ASSERT_TRUE(WriteSchoolSettings(file_, {}).ok);
    EXPECT_EQ(Text(file_), QStringLiteral("[saving]\nfolder=D:/razredi\n"));
}

TEST_F(SchoolSettingsFileTest, AFileThatCannotBeWrittenIsAnErrorNamingIt)
{
    // Its folder is a file: refused to root as well.
    Put(dir_.filePath(QStringLiteral("kvizomat")), "not a folder");
    SchoolValues values;
    values.scale = QStringLiteral("45,60,78,91");
    const Outcome outcome = WriteSchoolSettings(file_, values);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains(QDir::toNativeSeparators(file_))) << outcome.error.toStdString();
}

TEST_F(SchoolSettingsFileTest, RemovesTheFileAndItsFolderWhenEmpty)
{
    Put(file_, "[saving]\nonly_there=true\n");
    ASSERT_TRUE(RemoveSchoolSettings(file_).ok);
    EXPECT_FALSE(QFile::exists(file_));
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("kvizomat"))).exists());
    EXPECT_TRUE(RemoveSchoolSettings(file_).ok) << "nothing to remove";

    Put(file_, "[saving]\nonly_there=true\n");
    Put(dir_.filePath(QStringLiteral("kvizomat/beleske.txt")), "the school's own");
    ASSERT_TRUE(RemoveSchoolSettings(file_).ok);
    EXPECT_FALSE(QFile::exists(file_));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("kvizomat/beleske.txt"))));
}

}  // namespace
}  // namespace kvizomat::installer
