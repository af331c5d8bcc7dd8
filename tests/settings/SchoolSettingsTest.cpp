// SPDX-License-Identifier: GPL-3.0-or-later
// The school's settings file as administrators write it, right and wrong:
// every key read, every bad value replaced by its default and named once.
#include "SchoolSettings.h"
#include "SchoolSettingsExample.h"

#include "support/Accounts.h"
#include "support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/stat.h>
#endif

namespace kvizomat {
namespace {

class SchoolSettingsTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& text)
    {
        // A new name each time: Qt keeps a file it read, by name, for as long
        // as its size and time stay the same.
        const QString path = dir_.filePath(QStringLiteral("kvizomat-%1.conf").arg(++written_));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    static QString Faults(const SchoolSettingsReading& reading)
    {
        QStringList lines;
        for (const TwoLanguageText& fault : reading.faults)
            lines << fault.english;
        return lines.join(u'\n');
    }

    QTemporaryDir dir_;
    int written_ = 0;
};

TEST_F(SchoolSettingsTest, NoFileIsTheProgramsOwnDefaults)
{
    const SchoolSettingsReading reading = ReadSchoolSettings(dir_.filePath(QStringLiteral("none.conf")));
    EXPECT_FALSE(reading.found);
    EXPECT_TRUE(reading.faults.empty());
    EXPECT_EQ(reading.settings.scale, GradingScale{});
    EXPECT_FALSE(reading.settings.scaleSet);
    EXPECT_TRUE(reading.settings.folder.isEmpty());
    EXPECT_FALSE(reading.settings.onlyThere);
}

TEST_F(SchoolSettingsTest, EveryKeyOfAGoodFileIsRead)
{
    const SchoolSettingsReading reading = ReadSchoolSettings(
        Write("[grading]\nscale=45,60,77.5,91\n[saving]\nfolder=/srv/kvizomat/{razred}\nonly_there=true\n"));
    EXPECT_TRUE(reading.found);
    EXPECT_EQ(Faults(reading), QString());
    EXPECT_EQ(reading.settings.scale.tenths, (std::array<int, 4>{450, 600, 775, 910}));
    EXPECT_TRUE(reading.settings.scaleSet);
    EXPECT_EQ(reading.settings.folder, QStringLiteral("/srv/kvizomat/{razred}"));
    EXPECT_TRUE(reading.settings.onlyThere);
}

// Each bad value: the default for that key, the rest of the file as written,
// and exactly one fault that names the key.
TEST_F(SchoolSettingsTest, ABadValueKeepsItsDefaultAndIsNamedOnce)
{
    const struct {
        const char* what;
        const char* file;
        const char* named;
        bool scaleSet;
        const char* folder;
        bool onlyThere;
    } cases[] = {
        {"not increasing", "[grading]\nscale=45,40,78,90\n[saving]\nfolder=/srv/k\n", "[grading] scale", false,
         "/srv/k", false},
        {"equal limits", "[grading]\nscale=45,64,64,90\n", "[grading] scale", false, "", false},
        {"three limits", "[grading]\nscale=45,64,78\n", "[grading] scale", false, "", false},
        {"five limits", "[grading]\nscale=45,64,78,90,95\n", "[grading] scale", false, "", false},
        {"a decimal comma", "[grading]\nscale=45,5,64,78,90\n", "[grading] scale", false, "", false},
        {"two decimals", "[grading]\nscale=45.25,64,78,90\n", "[grading] scale", false, "", false},
        {"above 100", "[grading]\nscale=45,64,78,100.1\n", "[grading] scale", false, "", false},
        {"zero", "[grading]\nscale=0,64,78,90\n", "[grading] scale", false, "", false},
        {"a word", "[grading]\nscale=petinstirideset,64,78,90\n", "[grading] scale", false, "", false},
        {"negative", "[grading]\nscale=-45,64,78,90\n", "[grading] scale", false, "", false},
        {"empty", "[grading]\nscale=\n", "[grading] scale", false, "", false},
        {"a relative folder", "[saving]\nfolder=kvizomat/{razred}\n", "[saving] folder", false, "", false},
        {"an unknown placeholder", "[saving]\nfolder=/srv/{class}\n", "[saving] folder", false, "", false},
        {"a switch that is no switch", "[saving]\nfolder=/srv/k\nonly_there=maybe\n", "[saving] only_there", false,
         "/srv/k", false},
        {"only there without a folder", "[saving]\nonly_there=true\n", "[saving] only_there", false, "", false},
        {"an unknown key", "[grading]\nlestvica=50,60,75,90\nscale=50,60,75,90\n", "[grading] lestvica", true, "",
         false},
        {"an unknown section", "[shranjevanje]\nfolder=/srv/k\n", "[shranjevanje] folder", false, "", false},
        // Settings put out of use with "#" or ";" are comments.
        {"commented settings", "[grading]\n#scale=1,2\n;scale=3\nskala=1\n[saving]\n# folder=x\n", "[grading] skala",
         false, "", false},
    };
    for (const auto& c : cases) {
        const SchoolSettingsReading reading = ReadSchoolSettings(Write(c.file));
        ASSERT_EQ(reading.faults.size(), 1u) << c.what << "\n" << Faults(reading).toStdString();
        EXPECT_TRUE(reading.faults[0].english.contains(QString::fromUtf8(c.named))) << c.what;
        EXPECT_TRUE(reading.faults[0].slovenian.contains(QString::fromUtf8(c.named))) << c.what;
        EXPECT_TRUE(reading.faults[0].english.startsWith(QDir::toNativeSeparators(dir_.path()))) << c.what;
        EXPECT_EQ(reading.settings.scaleSet, c.scaleSet) << c.what;
        if (!c.scaleSet) {
            EXPECT_EQ(reading.settings.scale, GradingScale{}) << c.what;
        }
        EXPECT_EQ(reading.settings.folder, QString::fromUtf8(c.folder)) << c.what;
        EXPECT_EQ(reading.settings.onlyThere, c.onlyThere) << c.what;
    }
}

// In this file format "\" begins an escape: a path written as on Windows
// would silently become another folder. It is read as written and named.
TEST_F(SchoolSettingsTest, AFolderWithSingleBackslashesIsReadAsWrittenAndNamed)
{
    const SchoolSettingsReading single = ReadSchoolSettings(
        Write("[saving]\nfolder=\\\\streznik\\kvizomat\\{razred}\n"));
    ASSERT_FALSE(single.faults.empty());
    EXPECT_TRUE(single.faults[0].english.contains(QStringLiteral("write each"))) << Faults(single).toStdString();
#if defined(Q_OS_WIN)
    EXPECT_EQ(single.settings.folder, QStringLiteral("\\\\streznik\\kvizomat\\{razred}"));
    EXPECT_EQ(single.faults.size(), 1u);
#else
    // Not a path at all here.
    EXPECT_EQ(single.settings.folder, QString());
#endif
    // Written in the file's own form, or with "/", it reads without a word.
    for (const char* file :
         {"[saving]\nfolder=//streznik/kvizomat/{razred}\n", "[saving]\nfolder=\"//streznik/kvizomat/{razred}\"\n"}) {
        const SchoolSettingsReading reading = ReadSchoolSettings(Write(file));
        EXPECT_EQ(Faults(reading), QString()) << file;
        EXPECT_EQ(reading.settings.folder, QStringLiteral("//streznik/kvizomat/{razred}")) << file;
    }
#if defined(Q_OS_WIN)
    const SchoolSettingsReading doubled = ReadSchoolSettings(
        Write("[saving]\nfolder=\\\\\\\\streznik\\\\kvizomat\\\\{razred}\n"));
    EXPECT_EQ(Faults(doubled), QString());
    EXPECT_EQ(doubled.settings.folder, QStringLiteral("\\\\streznik\\kvizomat\\{razred}"));
#endif
}

TEST_F(SchoolSettingsTest, AFileThatIsNoSettingsFileGivesTheDefaults)
{
    // A folder where the file should be, and a file far larger than any
    // administrator writes.
    const QString folder = dir_.filePath(QStringLiteral("folder.conf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString large = Write("[grading]\nscale=50,60,75,90\n" + QByteArray(100 * 1024, '#'));
    for (const QString& file : {folder, large}) {
        const SchoolSettingsReading reading = ReadSchoolSettings(file);
        EXPECT_TRUE(reading.found);
        EXPECT_EQ(reading.faults.size(), 1u) << Faults(reading).toStdString();
        EXPECT_FALSE(reading.settings.scaleSet);
    }
}

// The example the package ships reads without a fault as it is, and so does
// every setting in it once the mark its own words say to remove (in both
// languages) is taken away: the administrator does what the file says.
TEST_F(SchoolSettingsTest, TheShippedExampleReadsWithAndWithoutItsSettings)
{
#if defined(KVIZOMAT_SETTINGS_EXAMPLE)
    QFile example(QStringLiteral(KVIZOMAT_SETTINGS_EXAMPLE));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray text = example.readAll();
#else
    // No package ships it here; the text is the same.
    const QByteArray text = SchoolSettingsExample().toUtf8();
#endif
    const SchoolSettingsReading asShipped = ReadSchoolSettings(Write(text));
    EXPECT_EQ(Faults(asShipped), QString());
    EXPECT_FALSE(asShipped.settings.scaleSet);
    EXPECT_TRUE(asShipped.settings.folder.isEmpty());

    const QString words = QString::fromUtf8(text);
    const auto markNamed = [&](const QString& pattern) { return QRegularExpression(pattern).match(words).captured(1); };
    const QString mark = markNamed(QStringLiteral(R"x(remove the "(.)" before)x"));
    ASSERT_FALSE(mark.isEmpty()) << "the example no longer says what to remove";
    EXPECT_EQ(markNamed(QStringLiteral(R"x(odstranite "(.)")x")), mark);

    QByteArray used = text;
    for (const char* key : {"scale=", "folder=", "only_there="}) {
        const QByteArray commented = "\n" + mark.toUtf8() + key;
        EXPECT_TRUE(used.contains(commented)) << key << " is not put out of use with " << mark.toStdString();
        used.replace(commented, QByteArray("\n") + key);
    }
    const SchoolSettingsReading set = ReadSchoolSettings(Write(used));
    EXPECT_EQ(Faults(set), QString());
    EXPECT_TRUE(set.settings.scaleSet);
    EXPECT_EQ(GradingScaleSetting(set.settings.scale), QStringLiteral("45,60,78,91"));
    EXPECT_EQ(set.settings.folder, QStringLiteral("/srv/kvizomat/{razred}"));
}

TEST(GradingScaleSetting, WritesWhatItReads)
{
    for (const char* text : {"45,64,78,90", "45,60,77.5,91", "0.1,0.2,99.9,100", "1,2,3,4"}) {
        const std::optional<GradingScale> scale = ParseGradingScale(QString::fromLatin1(text));
        ASSERT_TRUE(scale) << text;
        EXPECT_EQ(GradingScaleSetting(*scale), QString::fromLatin1(text));
    }
    EXPECT_EQ(ParseGradingScale(QStringLiteral(" 45 , 64 ,78, 90 ")), GradingScale{});
}

TEST_F(SchoolSettingsTest, TheCheckPrintsTheSettingsInForceAndFailsOnAFault)
{
    QString printed;
    QTextStream out(&printed);
    const SchoolSettingsReading good = ReadSchoolSettings(
        Write("[grading]\nscale=50,60,75,90\n[saving]\nfolder=/srv/k/{razred}\n"));
    EXPECT_EQ(PrintSchoolSettings(good, HelpLanguage::English, out), 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("scale=50,60,75,90\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("folder=/srv/k/{razred}\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("only_there=false\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("No faults."))) << printed.toStdString();

    printed.clear();
    const SchoolSettingsReading bad = ReadSchoolSettings(Write("[grading]\nscale=50,40,75,90\n"));
    EXPECT_EQ(PrintSchoolSettings(bad, HelpLanguage::Slovenian, out), 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("scale=45,64,78,90 (privzeto)\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Napake (1):"))) << printed.toStdString();
}

#if defined(__linux__)
// Every folder of XDG_CONFIG_DIRS in order, the first that has the file;
// desktops put their own folder before the school's.
TEST_F(SchoolSettingsTest, TheFileIsTheFirstOfTheConfigFoldersThatHasIt)
{
    const QString desktop = dir_.filePath(QStringLiteral("xdg-ubuntu"));
    const QString school = dir_.filePath(QStringLiteral("xdg"));
    const QString other = dir_.filePath(QStringLiteral("drugo"));
    for (const QString& folder : {school, other}) {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/kvizomat")));
        QFile file(folder + QStringLiteral("/kvizomat/kvizomat.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QByteArray before = qgetenv("XDG_CONFIG_DIRS");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    const struct {
        const char* what;
        QString dirs;
        bool unset;
        QString file;
    } cases[] = {
        {"the school's after the desktop's", desktop + u':' + school + u':' + other, false,
         school + QStringLiteral("/kvizomat/kvizomat.conf")},
        {"a relative folder is skipped", QStringLiteral("xdg:") + other, false,
         other + QStringLiteral("/kvizomat/kvizomat.conf")},
        {"none has it: the first is named", desktop, false, desktop + QStringLiteral("/kvizomat/kvizomat.conf")},
        {"empty", {}, false, QStringLiteral("/etc/xdg/kvizomat/kvizomat.conf")},
        {"unset", {}, true, QStringLiteral("/etc/xdg/kvizomat/kvizomat.conf")},
    };
    for (const auto& c : cases) {
        if (c.unset)
            qunsetenv("XDG_CONFIG_DIRS");
        else
            qputenv("XDG_CONFIG_DIRS", c.dirs.toUtf8());
        EXPECT_EQ(SchoolSettingsFile(), c.file) << c.what;
    }
    if (wasSet)
        qputenv("XDG_CONFIG_DIRS", before);
    else
        qunsetenv("XDG_CONFIG_DIRS");
}

// A file the pupils cannot read is said, to them and to the administrator
// who checks it; never the defaults in silence.
TEST_F(SchoolSettingsTest, AFileThePupilsCannotReadIsNamed)
{
    const std::optional<test::Account> pupil = test::TestAccount("kvzpupil1");
    if (!pupil)
        GTEST_SKIP() << "needs root to make a pupil's account";
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    const QString hidden = Write("[grading]\nscale=50,60,75,90\n");
    const QString open = Write("[grading]\nscale=50,60,75,90\n");
    ASSERT_EQ(::chmod(QFile::encodeName(hidden).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);

    EXPECT_EQ(test::As(*pupil,
                       [&] {
                           const SchoolSettingsReading reading = ReadSchoolSettings(hidden);
                           return QStringLiteral("%1 %2").arg(reading.unreadable).arg(Faults(reading));
                       }),
              QStringLiteral("1 %1: the file cannot be read (Permission denied); the defaults apply").arg(hidden));
    // The administrator reads it, and is told the pupils cannot.
    const SchoolSettingsReading asRoot = ReadSchoolSettings(hidden);
    EXPECT_FALSE(asRoot.unreadable);
    EXPECT_TRUE(asRoot.settings.scaleSet);
    EXPECT_TRUE(Faults(asRoot).contains(QStringLiteral("other accounts (the pupils') cannot read the file")))
        << Faults(asRoot).toStdString();
    EXPECT_EQ(Faults(ReadSchoolSettings(open)), QString());
}
#endif

// What the check adds to reading the file: the folder before {razred} as
// saving finds it, ".." refused, a key set twice named.
TEST_F(SchoolSettingsTest, TheCheckNamesWhatSavingWouldMeet)
{
    const QString there = dir_.filePath(QStringLiteral("oddaja"));
    ASSERT_TRUE(QDir().mkpath(there));
    const QString aFile = Write("x");
    const struct {
        const char* what;
        QByteArray file;
        QString fault;  // empty: none
    } cases[] = {
        {"an existing folder", "[saving]\nfolder=" + there.toUtf8() + "/{razred}\n", {}},
        {"a missing folder", "[saving]\nfolder=/srv/nikjer/{razred}\n",
         // Named as the system names it, with "\" on Windows, as every
         // folder the program shows.
         QStringLiteral("the folder \"%1\" does not exist or cannot be reached")
             .arg(QDir::toNativeSeparators(QStringLiteral("/srv/nikjer")))},
        {"a file for a folder", "[saving]\nfolder=" + aFile.toUtf8() + "/{razred}\n",
         QStringLiteral("is not a folder")},
        {"a fixed folder that is missing", "[saving]\nfolder=/srv/nikjer\n", QStringLiteral("does not exist")},
        {"a way up", "[saving]\nfolder=" + there.toUtf8() + "/../{razred}\n",
         QStringLiteral("must not contain \"..\"")},
        {"a key set twice", "[grading]\nscale=50,60,75,90\nscale=45,64,78,90\n",
         QStringLiteral("[grading] scale is set more than once; the last value applies")},
    };
    for (const auto& c : cases) {
        SchoolSettingsReading reading = ReadSchoolSettings(Write(c.file));
        CheckSchoolFolder(reading, std::chrono::seconds(5));
        const QString faults = Faults(reading);
        if (c.fault.isEmpty())
            EXPECT_EQ(faults, QString()) << c.what;
        else
            EXPECT_TRUE(faults.contains(c.fault)) << c.what << ": " << faults.toStdString();
    }
    // The one that counts of a key set twice.
    EXPECT_EQ(ReadSchoolSettings(Write("[grading]\nscale=50,60,75,90\nscale=45,64,78,90\n")).settings.scale,
              GradingScale{});
}

// A binary file's bytes are written as escapes, never raw to the terminal.
TEST_F(SchoolSettingsTest, TheCheckPrintsNoControlCharacters)
{
    const SchoolSettingsReading reading = ReadSchoolSettings(Write("[grading]\nscale=\x1b[2J\x07x\n"));
    QString printed;
    QTextStream out(&printed);
    EXPECT_EQ(PrintSchoolSettings(reading, HelpLanguage::English, out), 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("\\x1B[2J\\x07x"))) << printed.toStdString();
    for (const QChar c : printed)
        EXPECT_TRUE(c == u'\n' || c.category() != QChar::Other_Control) << printed.toStdString();
}

}  // namespace
}  // namespace kvizomat
