// SPDX-License-Identifier: GPL-3.0-or-later
// The school's settings as the Windows installers write them: the raw
// command line they build, and the file read back as the program reads it.
#include "SchoolSettingsFile.h"

#include "SchoolSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kvizomat::installer {
namespace {

// Folds CRLF to LF so that one expected string holds on every system the tests run on. A file that
// can't be opened gives "<no file>", so a failed comparison shows that the file is missing instead
// of showing an empty text.
QString Text(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Makes the parent folder first, because the fixture names a path in a folder that does not exist
// yet. The bytes go in untranslated, since the file is opened without QIODevice::Text. ASSERT_TRUE
// needs a void function and leaves only this one: a test whose Put() fails is marked failed but
// still runs on.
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
    // In the first case the usual Windows rule reads \" as a literal quote, so the quoted part
    // would run on into --samo-tam. The expected split ends the value at that quote and keeps both
    // the trailing backslash and the second argument. The third case has a tab between its
    // arguments and spaces around them; an empty quoted value still yields an argument,
    // "--lestvica=".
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
    // The quoted path contains a space, so the program's name ends at its closing quote and not at
    // the first blank. The blanks after the name go too, and a line with nothing but the program
    // leaves an empty text.
    EXPECT_EQ(WithoutProgram(uR"("C:\Program Files\Kvizomat\bin\kvizomat-nastavitve.exe" --odstrani)"), u"--odstrani");
    EXPECT_EQ(WithoutProgram(u"kvizomat-nastavitve.exe  --mapa=x"), u"--mapa=x");
    EXPECT_EQ(WithoutProgram(uR"("C:\Program Files\Kvizomat\bin\kvizomat-nastavitve.exe")"), u"");
}

TEST(SchoolSettingsCommandLine, ReadsWhatToDo)
{
    // Option names become the keys of the values: --samo-tam is looked up below as SAMO_TAM. The
    // blanks around the folder are there to be trimmed, which turns " \\s\k " into "\\s\k".
    const ParsedRequest all = ParseRequest(
        {QStringLiteral("--lestvica=45,60,78,91"), QStringLiteral(R"(--mapa= \\s\k )"), QStringLiteral("--samo-tam=")});
    // Has to be an ASSERT, as the lines after it dereference the request.
    ASSERT_TRUE(all.request) << all.error.toStdString();
    EXPECT_EQ(all.request->action, Request::Action::Write);
    EXPECT_EQ(all.request->values.given.at(QStringLiteral("LESTVICA")), QStringLiteral("45,60,78,91"));
    EXPECT_EQ(all.request->values.given.at(QStringLiteral("MAPA")), QStringLiteral(R"(\\s\k)"));
    EXPECT_FALSE(all.request->values.given.contains(QStringLiteral("SAMO_TAM"))) << "an empty value is one not given";

    const ParsedRequest remove = ParseRequest({QStringLiteral("--odstrani")});
    ASSERT_TRUE(remove.request);
    EXPECT_EQ(remove.request->action, Request::Action::Remove);

    // Refused in turn: no arguments at all, an option without "=", a slash in place of the two
    // dashes, and removal combined with a value to write.
    for (const QStringList& wrong :
         {QStringList{}, QStringList{QStringLiteral("--mapa")}, QStringList{QStringLiteral("/MAPA=x")},
          QStringList{QStringLiteral("--odstrani"), QStringLiteral("--mapa=x")}}) {
        const ParsedRequest parsed = ParseRequest(wrong);
        EXPECT_FALSE(parsed.request) << wrong.join(u' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty());
    }
}

// A drop folder with backslashes, absolute where the tests run: the
// program refuses a folder that is not.
#if defined(Q_OS_WIN)
const QString kDropFolder = QStringLiteral(R"(\\streznik\kvizomat\{razred})");
#else
// The leading "/" makes it absolute here, and the backslash stays in so that escaping is tested on
// this system too.
const QString kDropFolder = QStringLiteral(R"(/srv/kvizomat\{razred})");
#endif

// A value as QSettings writes it: each backslash doubled.
QString Escaped(QString text)
{
    // The text is taken by value, so replacing in place leaves the caller's string alone.
    // \{razred} becomes \\{razred}.
    return text.replace(u'\\', QStringLiteral("\\\\"));
}

// Each test gets a fresh temporary folder, deleted with the fixture. The kvizomat folder inside it
// is not created here, so tests can tell whether the code under test made or removed it. dir_ must
// stay declared before file_, which is initialised from it.
class SchoolSettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString file_ = dir_.filePath(QStringLiteral("kvizomat/kvizomat.ini"));
};

TEST_F(SchoolSettingsFileTest, WritesExactlyTheGivenValuesAsTheProgramReadsThem)
{
    SchoolValues values;
    // The blank after the first comma and the decimal point are both accepted. Limits are read
    // back in tenths, so 77.5 becomes 775 and 45 becomes 450.
    values.given[QStringLiteral("LESTVICA")] = QStringLiteral("45, 60,77.5,91");
    // The comma matters: QSettings reads an unquoted value with commas as a list, so this folder
    // has to be written in quotes, as the check of the file's text expects.
    values.given[QStringLiteral("MAPA")] = kDropFolder + QStringLiteral("\\Šola, 5. razredi");
    values.given[QStringLiteral("SAMO_TAM")] = QStringLiteral("1");
    const Outcome written = WriteSchoolSettings(file_, values);
    ASSERT_TRUE(written.ok) << written.error.toStdString();

    const SchoolSettingsReading reading = ReadSchoolSettings(file_);
    EXPECT_TRUE(reading.faults.empty());
    EXPECT_EQ(reading.settings.scale.tenths, (std::array<int, 4>{450, 600, 775, 910}));
    EXPECT_TRUE(reading.settings.scaleSet);
    EXPECT_EQ(reading.settings.folder, values.given.at(QStringLiteral("MAPA")));
    EXPECT_TRUE(reading.settings.onlyThere);
    // UTF-8, and the backslashes escaped as QSettings reads them.
    const QString folder = values.given.at(QStringLiteral("MAPA"));
    EXPECT_TRUE(Text(file_).contains(QStringLiteral("folder=\"%1\"").arg(Escaped(folder))))
        << Text(file_).toStdString();
}

// Backslashes start escapes in the file: every shape of folder a school
// gives reads back as exactly that folder. The same paths are absolute on
// Linux behind a "/", where a backslash is an ordinary character.
TEST_F(SchoolSettingsFileTest, AFolderReadsBackExactlyAsGiven)
{
    // Two of these end in a backslash, where a missed escape would run into whatever follows the
    // value; others add blanks, a dot and letters outside ASCII.
    const char* const folders[] = {
        R"(\\streznik\kvizomat\{razred})",
        R"(\\streznik\kvizomat\)",
        R"(D:\Učenci 5.a\)",
        R"(\\šola-strežnik\oddaja čšž ČŠŽ\{razred}\poročila)",
        R"(C:\Users\Public\Documents\Kvizomat\{razred})",
    };
    for (const char* given : folders) {
#if defined(Q_OS_WIN)
        const QString folder = QString::fromUtf8(given);
#else
        const QString folder = u'/' + QString::fromUtf8(given);
#endif
        SchoolValues values;
        values.given[QStringLiteral("MAPA")] = folder;
        const Outcome written = WriteSchoolSettings(file_, values);
        ASSERT_TRUE(written.ok) << given << ": " << written.error.toStdString();
        const SchoolSettingsReading reading = ReadSchoolSettings(file_);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list of faults.
        EXPECT_TRUE(reading.faults.empty()) << given << ": " << reading.faults.front().english.toStdString();
        EXPECT_EQ(reading.settings.folder, folder) << given << "\n" << Text(file_).toStdString();
    }
}

TEST_F(SchoolSettingsFileTest, WritesOnlyTheKeysGivenAndReplacesAnOlderFile)
{
    // The older file holds a scale, an unknown section and an unclosed quote. None of it may
    // survive or stop the writing: the result is compared whole, and it has just the one section
    // and key that were given.
    Put(file_, "[grading]\nscale=1,2,3,4\n[saving]\nfolder=/old\n[neznano]\nx=\"unclosed\n");
    SchoolValues values;
    values.given[QStringLiteral("MAPA")] = kDropFolder;
    const Outcome written = WriteSchoolSettings(file_, values);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_EQ(Text(file_), QStringLiteral("[saving]\nfolder=%1\n").arg(Escaped(kDropFolder)));
}

TEST_F(SchoolSettingsFileTest, SaveOnlyThereIsTrueOrFalseInAnAdministratorsWords)
{
    // Upper and lower case count alike, in Slovenian as in English, and the file gets the plain
    // word true or false whichever form was given.
    for (const char* yes : {"1", "DA", "true"}) {
        SchoolValues values;
        // Needed with a yes: saving only there without a folder is refused, as the last case of
        // AValueTheProgramWouldRefuseIsNotWritten shows. A no stands without one, so the loop
        // below can compare the whole file.
        values.given[QStringLiteral("MAPA")] = kDropFolder;
        values.given[QStringLiteral("SAMO_TAM")] = QString::fromUtf8(yes);
        ASSERT_TRUE(WriteSchoolSettings(file_, values).ok) << yes;
        EXPECT_TRUE(Text(file_).endsWith(QStringLiteral("only_there=true\n"))) << yes;
    }
    for (const char* no : {"0", "ne", "False"}) {
        SchoolValues values;
        values.given[QStringLiteral("SAMO_TAM")] = QString::fromUtf8(no);
        ASSERT_TRUE(WriteSchoolSettings(file_, values).ok) << no;
        EXPECT_EQ(Text(file_), QStringLiteral("[saving]\nonly_there=false\n")) << no;
    }
}

// What the program would refuse is not left for it: the installation fails
// with the program's own words, and the school's file stays as it was.
TEST_F(SchoolSettingsFileTest, AValueTheProgramWouldRefuseIsNotWritten)
{
    const QByteArray before = "[saving]\nfolder=/srv/razredi\n";
    Put(file_, before);
    struct Case {
        const char* scale;
        QString folder;
        const char* onlyThere;
        const char* named;
    };
    // A null or empty member means that key is not given. The scales fail for having three limits,
    // for descending from 91 to 78, and for the wrong separator. Then come a relative folder, an
    // unknown placeholder, a word that is neither yes nor no, and saving only there with no
    // folder. The last member is a piece of the message that must come back.
    const std::vector<Case> cases = {
        {"45,60,78", {}, nullptr, "lestvica"},
        {"45,60,91,78", {}, nullptr, "lestvica"},
        {"45;60;78;91", {}, nullptr, "lestvica"},
        {nullptr, QStringLiteral("razredi/{razred}"), nullptr, "celo potjo"},
        {nullptr, kDropFolder + QStringLiteral("/{ucenec}"), nullptr, "{ucenec}"},
        {nullptr, kDropFolder, "morda", "true ali false"},
        {nullptr, {}, "1", "brez veljavne mape"},
    };
    for (const Case& c : cases) {
        SchoolValues values;
        if (c.scale)
            values.given[QStringLiteral("LESTVICA")] = QString::fromUtf8(c.scale);
        if (!c.folder.isEmpty())
            values.given[QStringLiteral("MAPA")] = c.folder;
        if (c.onlyThere)
            values.given[QStringLiteral("SAMO_TAM")] = QString::fromUtf8(c.onlyThere);
        const Outcome written = WriteSchoolSettings(file_, values);
        EXPECT_FALSE(written.ok) << c.named;
        EXPECT_TRUE(written.error.contains(QString::fromUtf8(c.named))) << written.error.toStdString();
        // The message shows the path with the system's own separators, so the expected path is
        // converted before it is searched for.
        EXPECT_TRUE(written.error.contains(QDir::toNativeSeparators(file_))) << written.error.toStdString();
        EXPECT_EQ(Text(file_), QString::fromUtf8(before)) << c.named;
        // Nothing may be left beside the settings either, such as a half-written file.
        EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("kvizomat"))).entryList(QDir::Files),
                  QStringList{QStringLiteral("kvizomat.ini")});
    }
}

// On a machine without school settings a refused value leaves no folder
// behind either: uninstalling could not tell it from the school's own.
TEST_F(SchoolSettingsFileTest, ARefusedValueLeavesNoFolderItMade)
{
    SchoolValues values;
    values.given[QStringLiteral("LESTVICA")] = QStringLiteral("45,60,78");
    EXPECT_FALSE(WriteSchoolSettings(file_, values).ok);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("kvizomat"))));

    // Now the folder exists beforehand with a file of the school's in it. The same refusal must
    // leave both in place and add nothing.
    Put(dir_.filePath(QStringLiteral("kvizomat/beleske.txt")), "the school's own");
    EXPECT_FALSE(WriteSchoolSettings(file_, values).ok);
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("kvizomat"))).entryList(QDir::Files),
              QStringList{QStringLiteral("beleske.txt")});
}

TEST_F(SchoolSettingsFileTest, NoValuesLeaveTheFileAsItIs)
{
    // Nothing given counts as success, not as a request for an empty file: no file appears, and
    // the existing one below keeps its text.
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
    // A valid scale, so that the failure comes from the writing and not from the check of the
    // values.
    SchoolValues values;
    values.given[QStringLiteral("LESTVICA")] = QStringLiteral("45,60,78,91");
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
    // Removing twice succeeds, so a repeated uninstall does not fail on a missing file.
    EXPECT_TRUE(RemoveSchoolSettings(file_).ok) << "nothing to remove";

    // Put() makes the folder again, since the removal above took it away. With a second file
    // inside, only the settings may go and the folder has to stay.
    Put(file_, "[saving]\nonly_there=true\n");
    Put(dir_.filePath(QStringLiteral("kvizomat/beleske.txt")), "the school's own");
    ASSERT_TRUE(RemoveSchoolSettings(file_).ok);
    EXPECT_FALSE(QFile::exists(file_));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("kvizomat/beleske.txt"))));
}

}  // namespace
}  // namespace kvizomat::installer
