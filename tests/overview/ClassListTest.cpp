// SPDX-License-Identifier: GPL-3.0-or-later
// Who needs help with what, from records made here: the class list in its
// three shapes, who has not handed in, the errors a pupil's wrong answers
// match and the class's tally of them, the CSV's new columns, and the grades
// for the online classroom against a file laid out as Moodle's own export.
#include "reader/class/ClassList.h"
#include "reader/class/ClassSummary.h"
#include "reader/class/MoodleExport.h"
#include "reader/class/PupilErrors.h"
#include "support/QtPrinting.h"

#include <QCoreApplication>
#include <QFile>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

namespace kvizomat::reader {
namespace {

// Checks the path from a class list and a set of reports to what a teacher gets out of them. Lists
// are parsed from fixture files or inline text, and reports are built in memory by Report and
// WithExercises, so no PDF is read. The tests then match reports against the list, look for known
// calculation errors in wrong answers, and compare the CSV and Moodle output with expected rows.
// CommaRows is a small separate reader, so the Moodle output is not judged by the code that wrote
// it.
QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(KVIZOMAT_SOURCE_DIR "/tests/overview/lists/") + QString::fromUtf8(name));
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. If the file does not open, the test goes on with empty bytes and is already marked as
    // failed.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The fixtures' fields as Moodle's import splits them: commas, quotes.
QList<QStringList> CommaRows(const QByteArray& bytes)
{
    QList<QStringList> rows;
    // Lines are split before quotes are looked at, so a quoted field cannot hold a line break
    // here.
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (QChar c : line) {
            // A quote only switches the state and is itself dropped: "novak,ana",55.50 gives the
            // two fields novak,ana and 55.50.
            if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted) {
                fields << field;
                field.clear();
            } else if (c != u'\r')
                field += c;
        }
        // No comma follows the last field, so it is added after the loop. A line ending in a comma
        // thus gets an empty last field.
        fields << field;
        rows << fields;
    }
    return rows;
}

// One string for each pupil: name with class, e-mail, username, parted by bars. "Ana Novak 5.a||"
// is a pupil with neither e-mail nor username.
QStringList Listed(const ClassList& list)
{
    QStringList out;
    for (const ClassListPupil& p : list.pupils)
        out << ListedName(p) + u'|' + p.email + u'|' + p.username;
    return out;
}

// The defaults matter to the Moodle tests: a report made without a date is from 14 March 2026, the
// date their headings expect. The exercises stay unset until WithExercises fills them.
ReportRecord Report(const char* name, const char* className, double percent = 50, int grade = 2,
                    QDateTime when = QDateTime(QDate(2026, 3, 14), QTime(10, 0)))
{
    ReportRecord r;
    r.name = QString::fromUtf8(name);
    r.className = QString::fromUtf8(className);
    r.percent = percent;
    r.grade = grade;
    r.when = when;
    r.file = r.name + QStringLiteral(".pdf");
    return r;
}

// A sheet where every answer is right but those given.
struct Wrong {
    // Counted from 0, as an index into the record's exercises.
    std::size_t exercise;
    std::int64_t first, second;
    const char* answer;
    const char* remainder = "";
    QStringList partials = {};
};

ReportRecord WithExercises(ReportRecord r, const std::vector<Wrong>& wrong)
{
    // Each exercise starts as 12 and 3, marked right and with no answer, so only the ones listed
    // in wrong can match an error.
    std::array<ExerciseRecord, kExerciseCount> exercises{};
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        exercises[i].first = 12;
        exercises[i].second = 3;
        exercises[i].right = true;
    }
    for (const Wrong& w : wrong) {
        ExerciseRecord& e = exercises[w.exercise];
        e.first = w.first;
        e.second = w.second;
        e.answer = QString::fromUtf8(w.answer);
        e.remainder = QString::fromUtf8(w.remainder);
        e.partials = w.partials;
        e.right = false;
    }
    r.exercises = exercises;
    return r;
}

TEST(ClassList, TextOnePupilALine)
{
    const ClassListReading read = ParseClassList(Fixture("razred.txt"));
    // Fatal, because the next line dereferences the list, which is empty when reading failed.
    ASSERT_TRUE(read.list) << read.error.toStdString();
    EXPECT_EQ(Listed(*read.list),
              (QStringList{"Ana Novak 5.a||", "Spela Kos 5.a||", "Luka Zupancic 5.a||", "Eva Horvat 5.b||"}));
    EXPECT_TRUE(read.list->problems.isEmpty());
}

TEST(ClassList, SlovenianCsvWithSemicolons)
{
    // Byte-order mark, quotes, a class written "5a", a row without a name and
    // the same pupil twice.
    const ClassListReading read = ParseClassList(Fixture("razred-5a.csv"));
    ASSERT_TRUE(read.list) << read.error.toStdString();
    EXPECT_EQ(Listed(*read.list), (QStringList{"Ana Novak 5.a|ana.novak@os-tabor.si|", "Špela Kos 5.a||"}));
    EXPECT_EQ(read.list->problems, (QStringList{"vrstica 4: ni imena", "vrstica 5: Ana Novak 5.a je že v vrstici 2"}));
}

TEST(ClassList, OnlineClassroomsExportAsItComes)
{
    // This export has no class, so the names stand alone. Nejc's missing e-mail is no problem at
    // this stage; it only matters when grades are exported.
    const ClassListReading read = ParseClassList(Fixture("moodle-grades-export.csv"));
    ASSERT_TRUE(read.list) << read.error.toStdString();
    EXPECT_EQ(Listed(*read.list), (QStringList{"Ana Novak|ana.novak@os-tabor.si|", "Špela Kos|spela.kos@os-tabor.si|",
                                               "Luka Zupančič|luka.zupancic@os-tabor.si|", "Nejc Kralj||",
                                               "Eva Horvat|eva.horvat@os-tabor.si|"}));
}

TEST(ClassList, UsernameAndFullNameColumnsInEnglish)
{
    // Fields are parted by tabs here, and "5. a" must come out as "5.a".
    const ClassListReading read = ParseClassList(
        "Full name\tUsername\tClass\nAna Novak\tanovak\t5. a\nBor Kos\tbkos\t5.b\n");
    ASSERT_TRUE(read.list) << read.error.toStdString();
    EXPECT_EQ(Listed(*read.list), (QStringList{"Ana Novak 5.a||anovak", "Bor Kos 5.b||bkos"}));
}

TEST(ClassList, FilesThatAreNoList)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    // The binary case gives its length, 10, because the text would otherwise end at the first zero
    // byte, after 8. In the next one, the byte E8 opens a longer UTF-8 sequence that "r" cannot
    // continue. The last is one byte over the limit.
    const std::vector<Case> cases{
        {"Empty", "", "v seznamu ni nobenega učenca"},
        {"OnlyBlankLines", "\n  \n", "v seznamu ni nobenega učenca"},
        {"CsvWithoutAName", "Razred;E-pošta\n5.a;a@b.si\n", "v seznamu ni stolpca z imenom (ime, priimek)"},
        {"Binary", QByteArray("%PDF-1.4\0\0", 10), "seznam ni besedilo"},
        {"NotUtf8",
         "Ana \xe8"
         "rt\n",
         "seznam ni v kodiranju UTF-8"},
        {"TooLarge", QByteArray(kClassListMaxBytes + 1, 'a'), "seznam je večji od 1 MiB"},
    };
    for (const Case& c : cases) {
        const ClassListReading read = ParseClassList(c.bytes);
        EXPECT_FALSE(read.list) << c.name;
        EXPECT_EQ(read.error, QString::fromUtf8(c.error)) << c.name;
    }
}

TEST(ClassList, AFifoIsRefusedWithoutWaiting)
{
#if defined(_WIN32)
    GTEST_SKIP() << "no FIFOs";
#else
    // The process number keeps test processes running side by side from using the same path.
    const QString fifo = QStringLiteral("/tmp/kvizomat-class-list-fifo-%1").arg(QCoreApplication::applicationPid());
    // mkfifo fails if the path exists, so a leftover from an earlier run goes first.
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nothing ever opens the writing end, so a plain blocking open for reading would hang the test
    // here.
    const ClassListReading read = ReadClassListFile(fifo);
    // Removed before the checks, so the FIFO goes whatever they find.
    QFile::remove(fifo);
    EXPECT_FALSE(read.list);
    EXPECT_EQ(read.error, QStringLiteral("seznam ni navadna datoteka"));
#endif
}

TEST(HandIn, PupilsMatchedByTheOverviewsRuleForOnePupil)
{
    const ClassList list = *ParseClassList("Ana Novak 5.a\nŠpela Kos 5.a\nLuka Zupančič 5.a\nEva Horvat 5.b\n"
                                           "Nejc Kralj\n")
                                .list;
    // Case, blanks and č/c; a class from the folder; a list line without a
    // class takes any; another class is another pupil.
    const std::vector<ReportRecord> records{Report("ana  novak 5a", "5.a"), Report("Spela Kos", "5.a"),
                                            Report("Eva Horvat 5.a", "5.a"), Report("Nejc Kralj 5.c", "5.c"),
                                            Report("Tim Zorko 5.a", "5.a")};
    const HandIn handIn = CheckHandIn(list, records);
    QStringList missing;
    for (const ClassListPupil& p : handIn.missing)
        missing << ListedName(p);
    // Eva counts as missing although a report bears her name: the list has her in 5.b, the report
    // in 5.a. The order is that of the list.
    EXPECT_EQ(missing, (QStringList{"Luka Zupančič 5.a", "Eva Horvat 5.b"}));
    // One flag for each record, in the records' order. The two false ones are Eva of the other
    // class and Tim, who is not listed at all.
    EXPECT_EQ(handIn.onList, (std::vector<bool>{true, true, false, true, false}));
}

TEST(PupilErrors, EachWrongAnswerWithTheErrorsItMatches)
{
    // In 95 + 17 without the carry, 5 + 7 leaves 2 and 9 + 1 leaves 0, so "2" is written. For 23
    // times 14 the partials 23 and 92 are added unshifted to 115 instead of 230 + 92 = 322. 408 :
    // 4 is 102, and without its zero 12.
    const ReportRecord r = WithExercises(Report("Ana Novak 5.a", "5.a"), {{0, 95, 17, "2"},   // carry forgotten
                                                                          {2, 81, 38, "42"},  // a slip: no error
                                                                          {5, 23, 14, "115", "", {"23", "92"}},
                                                                          {6, 408, 4, "12", "0"},
                                                                          {7, 956, 23, "/", "/"}});  // blank
    // Reduced to pairs of exercise and error, which can be compared and printed as a whole. The
    // slip in exercise 2 and the blank in exercise 7 must leave no pair.
    std::vector<std::pair<std::size_t, ProceduralError>> found;
    for (const MatchedError& m : MatchedErrors(r))
        found.emplace_back(m.exercise, m.error);
    EXPECT_EQ(found, (std::vector<std::pair<std::size_t, ProceduralError>>{{0, ProceduralError::CarryForgotten},
                                                                           {5, ProceduralError::PartialsNotShifted},
                                                                           {6, ProceduralError::QuotientZeroLeftOut}}));
    EXPECT_EQ(MatchedErrorText(r, MatchedErrors(r).front()),
              QStringLiteral("95 + 17 = 2: se ujema z napako »pozablja prenos pri seštevanju«"));
    EXPECT_EQ(ExerciseWithAnswer(r, 6), QStringLiteral("408 : 4 = 12 ost. 0"));
    // The names follow the order of the exercises, parted by semicolons.
    EXPECT_EQ(MatchedErrorNames(r), QStringLiteral("pozablja prenos pri seštevanju; delnih zmnožkov ne zamika; "
                                                   "izpusti ničlo v količniku"));

    // A right answer that a rule would also give is no error; a report whose
    // exercises were not read names none.
    ReportRecord right = WithExercises(Report("Bor Kos", ""), {{0, 123, 456, "579"}});
    (*right.exercises)[0].right = true;
    // 123 + 456 has no carry, so forgetting carries also gives 579. WithExercises marked the
    // answer wrong; with the flag set back to right, the match must go away.
    EXPECT_TRUE(MatchedErrors(right).empty());
    EXPECT_TRUE(MatchedErrors(Report("Eva", "")).empty());
}

TEST(PupilErrors, ClassTallyCountsEachPupilOnce)
{
    // Ana matches twice in two attempts, and counts once.
    const std::vector<ReportRecord> records{
        WithExercises(Report("Ana Novak 5.a", "5.a"), {{0, 95, 17, "2"}, {1, 8183, 588, "8661"}}),
        WithExercises(Report("ana novak 5a", "5.a"), {{0, 45, 67, "2"}}),
        WithExercises(Report("Žiga Bor 5.a", "5.a"), {{1, 95, 17, "2"}}),
        WithExercises(Report("Cene Kos 5.a", "5.a"), {{0, 95, 17, "2"}, {2, 81, 38, "57"}}),
        WithExercises(Report("Tim Lah 5.a", "5.a"), {{2, 81, 38, "42"}}),
    };
    // The pointers lead into records, which is const and so never reallocates while they are in
    // use.
    std::vector<const ReportRecord*> pointers;
    for (const ReportRecord& r : records)
        pointers.push_back(&r);
    QStringList texts;
    for (const ErrorTally& t : TallyErrors(pointers))
        texts << TallyText(t);
    // The error with more pupils comes first, and the names are in alphabetical order: Cene stands
    // before Žiga although his report comes later. Cene is in both rows, since 81 - 38 = 57 takes
    // the smaller digit from the larger in each column. Tim's 42 fits no error.
    EXPECT_EQ(texts,
              (QStringList{"3 učenci: pozablja prenos pri seštevanju (Ana Novak 5.a, Cene Kos 5.a, Žiga Bor 5.a)",
                           "1 učenec: odšteva manjšo števko od večje (Cene Kos 5.a)"}));
    // Slovenian has separate forms for one, two, three or four, and five or more. The last two
    // digits decide, so 101 takes the form for one.
    EXPECT_EQ(PupilsCounted(2), QStringLiteral("2 učenca"));
    EXPECT_EQ(PupilsCounted(5), QStringLiteral("5 učencev"));
    EXPECT_EQ(PupilsCounted(101), QStringLiteral("101 učenec"));
}

TEST(Csv, ErrorsAndClassListColumnsAtTheEndAndWhoHasNotHandedIn)
{
    ReportRecord ana = WithExercises(Report("Ana Novak 5.a", "5.a"), {{0, 95, 17, "2"}});
    ana.onClassList = true;
    ReportRecord tim = Report("Tim Zorko 5.a", "5.a");
    tim.onClassList = false;
    const QStringList header = CsvHeader();
    // Fatal, since mid below would otherwise start before the first column.
    ASSERT_GE(header.size(), 2);
    EXPECT_EQ(header.mid(header.size() - 2), (QStringList{"Se ujema z napako", "Seznam razreda"}));
    const QString csv = QString::fromUtf8(CsvBytes({&ana, &tim}, {"Luka Zupančič"}, {"5.a"}));
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading, two reports and one row for the pupil who has not handed in.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(";pozablja prenos pri seštevanju;na seznamu")))
        << lines[1].toStdString();
    // Tim's exercises were never set, so his error column is empty, which shows as two semicolons
    // in a row.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(";;ni na seznamu"))) << lines[2].toStdString();
    const QStringList missing = lines[3].split(u';');
    // The row for a missing pupil must be as wide as the heading, or its last value would land in
    // the wrong column.
    EXPECT_EQ(missing.size(), header.size());
    EXPECT_EQ(missing.first(), QStringLiteral("Luka Zupančič"));
    EXPECT_EQ(missing.last(), QStringLiteral("ni oddal"));
    EXPECT_TRUE(missing.contains(QStringLiteral("5.a")));
}

TEST(Moodle, GradesAgainstTheClassroomsOwnExport)
{
    const QByteArray exported = Fixture("moodle-grades-export.csv");
    const ClassList list = *ParseClassList(exported).list;
    // Ana twice (the latest counts), Nejc without an e-mail, Tim not on the
    // list, Eva and Luka without a report.
    const std::vector<ReportRecord> records{
        Report("Ana Novak 5.a", "5.a", 40, 1, QDateTime(QDate(2026, 3, 13), QTime(9, 0))),
        Report("Ana Novak 5.a", "5.a", 76.08, 3, QDateTime(QDate(2026, 3, 14), QTime(9, 0))),
        Report("Spela Kos 5.a", "5.a", 100, 5),
        Report("Nejc Kralj 5.a", "5.a", 90, 5),
        Report("Tim Zorko 5.a", "5.a", 60, 2),
    };
    std::vector<const ReportRecord*> pointers;
    for (const ReportRecord& r : records)
        pointers.push_back(&r);

    const QList<QStringList> theirs = CommaRows(exported);
    // The position is looked up by heading; -1 would mean the fixture no longer has that column,
    // and the checks below would compare nothing useful.
    const qsizetype idColumn = theirs.first().indexOf(QStringLiteral("Email address"));
    ASSERT_GE(idColumn, 0);
    QStringList knownIds;
    for (const QStringList& row : theirs.mid(1))
        knownIds << row.value(idColumn);

    // Both kinds of grade run through the same checks; only the values differ. Percentages have
    // two decimals and a point, so 100 becomes "100.00", while grades stay whole numbers.
    for (const auto& [grade, values] : {std::pair{MoodleGrade::Percent, QStringList{"76.08", "100.00"}},
                                        std::pair{MoodleGrade::Grade, QStringList{"3", "5"}}}) {
        const MoodleExport out = MoodleCsv(list, pointers, grade);
        // Checked on the raw bytes, because a byte-order mark would stand right before the first
        // heading.
        EXPECT_FALSE(out.bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> ours = CommaRows(out.bytes);
        // The heading and two pupils. Fatal, because the rows are read by index below.
        ASSERT_EQ(ours.size(), 3);
        // The identifier column is named as the classroom's export names it,
        // and the grade column has the date.
        EXPECT_EQ(ours[0],
                  (QStringList{theirs.first().value(idColumn), MoodleGradeHeading(grade, QDate(2026, 3, 14))}));
        // Ana's report of 14 March with 76.08 and grade 3 replaces the 40 and grade 1 of the day
        // before.
        EXPECT_EQ(ours[1], (QStringList{"ana.novak@os-tabor.si", values[0]}));
        EXPECT_EQ(ours[2], (QStringList{"spela.kos@os-tabor.si", values[1]}));
        for (const QStringList& row : ours.mid(1))
            EXPECT_TRUE(knownIds.contains(row[0])) << row[0].toStdString();
        // Only reports that cannot be exported are named here. Eva and Luka have none, so they
        // appear neither here nor among the rows.
        EXPECT_EQ(out.leftOut,
                  (QStringList{"Nejc Kralj: na seznamu nima e-pošte", "Tim Zorko 5.a: ni na seznamu razreda"}));
        EXPECT_EQ(out.exported, 2);
    }
    EXPECT_EQ(MoodleGradeHeading(MoodleGrade::Percent, QDate(2026, 3, 14)), QStringLiteral("Kvizomat 14. 3. 2026 (%)"));
}

TEST(Moodle, UsernamesWhereTheListHasNoEmail)
{
    // The username holds a comma, so it has to be quoted again on the way out or it would split
    // into two fields.
    const ClassList list = *ParseClassList("Ime;Priimek;Uporabniško ime\nAna;Novak;\"novak,ana\"\n").list;
    const ReportRecord ana = Report("Ana Novak", "", 55.5, 2);
    const MoodleExport out = MoodleCsv(list, {&ana}, MoodleGrade::Percent);
    // With no e-mail column in the list, the username becomes the identifier and gives the column
    // its heading. The percentage 55.5 is filled up to two decimals.
    EXPECT_EQ(QString::fromUtf8(out.bytes), QStringLiteral("Username,Kvizomat 14. 3. 2026 (%)\n\"novak,ana\",55.50\n"));
}

}  // namespace
}  // namespace kvizomat::reader
