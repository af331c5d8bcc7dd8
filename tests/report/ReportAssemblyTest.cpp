// SPDX-License-Identifier: GPL-3.0-or-later
// The report page as a whole, drawn on a recording page: every text with its
// position, the rules, the style switches, the summary, grade and scale.
#include "report/ReportAssembly.h"
#include "report/Grade.h"
#include "report/ReportWords.h"
#include "scoring/CheckText.h"
#include "support/DefaultLocale.h"
#include "support/FixedExercises.h"
#include "support/RecordingPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace kvizomat {
namespace {

using test::LineAt;
using test::PageOp;
using test::RecordingPage;
using test::TextAt;

class CommaLocale : public ::testing::Test {
protected:
    test::ScopedDefaultLocale locale_{test::CommaLocale()};
};

// The exercises in sheet order.
constexpr std::size_t kAdd0 = 0, kAdd1 = 1, kSub0 = 2, kSub1 = 3, kMul0 = 4, kMul1 = 5, kDiv0 = 6, kDiv1 = 7;

SheetSnapshot FixedSheet()
{
    SheetSnapshot s;
    s.exercises = test::FixedExercises();
    s.answers[kAdd0].result = "4956";
    s.answers[kAdd1].result = "";
    s.answers[kSub0].result = "4535\nsecond line is never read";
    s.answers[kSub1].result = "688000";
    s.answers[kMul0] = {"71415", "\n690\n  0 \n\n2415\n", {}};
    s.answers[kMul1] = {"", "\n\n\n", {}};
    s.answers[kDiv0] = {"41", {}, " 13 "};
    s.answers[kDiv1] = {"0100", {}, "45"};
    s.pupilName = QString::fromUtf8("Žan Čebašek 5.a");
    s.solvingTime = "0:12:34";
    return s;
}

const ReportDateTexts kDate{QStringLiteral("17. 12. 26"), QStringLiteral("10:11:12")};

// Grades the sheet and lays out its report on the page.
GradedSheet Write(ReportPage& page, const SheetSnapshot& sheet, const GradingScale& scale = GradingScale{})
{
    GradedSheet graded = CheckSheet(sheet, scale);
    WriteReport(page, graded, kDate);
    return graded;
}

TEST_F(CommaLocale, WritesEveryLineAtItsPlace)
{
    RecordingPage page;
    const ScoreTally tally = Write(page, FixedSheet()).tally;

    const std::vector<TextAt> expected = {
        {20, 20, "Osnovne racunske operacije z naravnimi stevili"},
        {20, 27, QString::fromUtf8("Žan Čebašek 5.a")},
        {20, 35, "Sestevanje"},
        {20, 40, "Kriterij: vsaka pravilna stevka 0,5 tocke."},
        {20, 45, "  4567"},
        {20, 50, "+  389"},
        {20, 55, "= 4956"},
        {20, 60, "Odgovor 4956 je pravilen: 2 t od 2 t"},
        {140, 45, "  123456"},
        {140, 50, "+  65432"},
        {140, 55, "= 188888"},
        {140, 60, "Odgovor / je napacen: 0 t od 3 t"},
        {20, 67, "Odstevanje"},
        {20, 72, "Kriterij: vsaka pravilna stevka 0,5 tocke."},
        {20, 77, "  5003"},
        {20, 82, "-  478"},
        {20, 87, "= 4525"},
        {20, 92, "Odgovor 4535 je napacen: 1,5 t od 2 t"},
        {140, 77, "  700000"},
        {140, 82, "-  12000"},
        {140, 87, "= 688000"},
        {140, 92, "Odgovor 688000 je pravilen: 3 t od 3 t"},
        {20, 99, "Mnozenje"},
        {20, 104,
         "Kriterij: vsak pravilni delni izracun 0,5 tocke, rezultat 1 t (do tretjine "
         "napacih stevk 0.5t)."},
        {20, 109, "345 x 207"},
        {20, 114, "    690"},
        {20, 119, "       0"},
        {20, 124, "     2415"},
        {20, 129, "  = 71415"},
        {20, 134, "71415 je pravilen: 2,5 t od 2,5 t"},
        {20, 139, "Postopek: 690 0 2415  "},
        {140, 109, "12345 x 6789"},
        {140, 114, "    74070"},
        {140, 119, "     86415"},
        {140, 124, "      98760"},
        {140, 129, "      111105"},
        {140, 134, "  = 83810205"},
        {140, 139, "Odgovor / je napacen: 0 t od 3 t"},
        {140, 144, "Postopek: / "},
        {20, 151, "Deljenje"},
        {20, 156, "Kriterij: vsaka pravilna stevka kolicnika 1 tocka, pravilni ostanek 1 tocka."},
        {20, 161, "956 : 23 = 41"},
        {20, 166, " 36"},
        {20, 171, " 13"},
        // Too long for the left column: it goes on below.
        {20, 176, "Odgovor 41 z ostankom 13 je pravilen:"},
        {20, 181, "3 t od 3 t"},
        {140, 161, "12345 : 123 = 100"},
        {140, 166, "  04"},
        {140, 171, "   45"},
        {140, 176, "   45"},
        {140, 181, "Odgovor 100 z ostankom 45 je pravilen: 4 t od 4 t"},
        {20, 191, "Pravilnih: 5   Napacnih: 3   Tock: 16,0 od 22,5 (71,11 %)"},
        {155, 191, "Ocena: Dobro(3)"},
        {20, 196, "Cas resevanja: 0:12:34   Datum: 17. 12. 26 ob 10:11:12"},
        {20, 201,
         "Kriterij ocenjevanja: Zadostno(2) od 10,2 t (45 %); Dobro(3) od 14,4 t (64 %); "
         "Pravdobro(4) od 17,6 t (78 %); Odlicno(5) od 20,3 t (90 %). "},
    };
    EXPECT_EQ(page.texts(), expected);

    const std::vector<LineAt> rules = {
        {20, 51, 36.2f, 51, 0.2f},     {140, 51, 161.6f, 51, 0.2f},   {20, 83, 36.2f, 83, 0.2f},
        {140, 83, 161.6f, 83, 0.2f},   {20, 110, 44.3f, 110, 0.2f},   {20, 125, 44.3f, 125, 0.2f},
        {140, 110, 172.4f, 110, 0.2f}, {140, 130, 172.4f, 130, 0.2f},
    };
    EXPECT_EQ(page.lines(), rules);

    EXPECT_EQ(tally.CorrectCount, 5);
    EXPECT_EQ(tally.WrongCount, 3);
    EXPECT_EQ(tally.PointsEarned, 16.0);
    EXPECT_EQ(tally.PointsPossible, 22.5);
}

TEST_F(CommaLocale, SelectsEachStyleWithBlackOverThreeFonts)
{
    RecordingPage page;
    Write(page, FixedSheet());

    EXPECT_EQ(page.fonts, (std::vector<std::string>{"Helvetica-Bold", "Courier", "Times-Italic"}));
    std::vector<std::pair<int, int>> switches;
    for (std::size_t i = 0; i < page.ops.size(); ++i) {
        const PageOp& op = page.ops[i];
        if (op.kind != PageOp::Kind::SetFont)
            continue;
        switches.emplace_back(op.font, op.size);
        ASSERT_LT(i + 1, page.ops.size());
        EXPECT_EQ(page.ops[i + 1].kind, PageOp::Kind::SetFillColor) << "after switch " << i;
        EXPECT_EQ(page.ops[i + 1].color, kBlack);
    }
    const int helvetica = 0, courier = 1, times = 2;
    std::vector<std::pair<int, int>> expected = {{helvetica, 16}, {helvetica, 14}};
    for (int section = 0; section < 4; ++section) {
        expected.emplace_back(helvetica, 12);
        expected.emplace_back(times, 12);
        expected.emplace_back(courier, 12);
    }
    expected.insert(expected.end(), {{helvetica, 12}, {helvetica, 14}, {helvetica, 10}, {times, 10}});
    EXPECT_EQ(switches, expected);
    // The first text comes after a font is selected.
    const auto firstText = std::find_if(page.ops.begin(), page.ops.end(),
                                        [](const PageOp& op) { return op.kind == PageOp::Kind::PutText; });
    const auto firstFont = std::find_if(page.ops.begin(), page.ops.end(),
                                        [](const PageOp& op) { return op.kind == PageOp::Kind::SetFont; });
    EXPECT_LT(firstFont, firstText);
}

TEST_F(CommaLocale, SummaryStandsHigherAfterAShortSecondDivision)
{
    SheetSnapshot sheet = FixedSheet();
    sheet.exercises.div1 = {10500, 250};  // 105 < 250: only two step lines
    sheet.answers[kDiv0].result = "4";    // a verdict that fits its column
    RecordingPage page;
    Write(page, sheet);
    const auto texts = page.texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[texts.size() - 4].y, 186);  // summary
    EXPECT_EQ(texts[texts.size() - 3].y, 186);  // grade on the summary's baseline
    EXPECT_EQ(texts[texts.size() - 2].y, 191);
    EXPECT_EQ(texts[texts.size() - 1].y, 196);
}

TEST_F(CommaLocale, TwoRunsOnTheSameSheetGradeAlike)
{
    RecordingPage first, second;
    const ScoreTally a = Write(first, FixedSheet()).tally;
    const ScoreTally b = Write(second, FixedSheet()).tally;
    EXPECT_EQ(first.ops, second.ops);
    EXPECT_EQ(a.PointsEarned, b.PointsEarned);
    EXPECT_EQ(a.ScorePercent, b.ScorePercent);
}

// One answer box of the fixed sheet filled in, and the verdict line the
// report then shows at the place where that exercise's verdict stands.
struct AnswerBox {
    std::size_t exercise;
    QString ExerciseAnswer::*text;
};

struct VerdictCase {
    AnswerBox box;
    const char* typed;
    float x, y;
    const char* verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}

class VerdictTest : public CommaLocale, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, ShowsWhatThePupilWroteAndScoresOnlyANumber)
{
    const VerdictCase& c = GetParam();
    SheetSnapshot sheet = FixedSheet();
    sheet.answers[c.box.exercise].*c.box.text = QString::fromUtf8(c.typed);
    RecordingPage page;
    Write(page, sheet);

    const auto texts = page.texts();
    const auto at = std::find_if(texts.begin(), texts.end(), [&](const TextAt& t) { return t.x == c.x && t.y == c.y; });
    ASSERT_NE(at, texts.end());
    EXPECT_EQ(at->text.toStdString(), c.verdict);
}

// 700000 - 12000 = 688000 in the right column: a 0 agrees with its last place.
constexpr AnswerBox kSub{kSub1, &ExerciseAnswer::result};
constexpr float kSubX = 140, kSubY = 92;

INSTANTIATE_TEST_SUITE_P(
    Answers, VerdictTest,
    ::testing::Values(
        // Nothing typed earns nothing and shows as "/".
        VerdictCase{kSub, "", kSubX, kSubY, "Odgovor / je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "   ", kSubX, kSubY, "Odgovor / je napacen: 0 t od 3 t"},
        VerdictCase{kSub, " \n\t\r\n ", kSubX, kSubY, "Odgovor / je napacen: 0 t od 3 t"},
        // A typed zero is an answer like any other.
        VerdictCase{kSub, "0", kSubX, kSubY, "Odgovor 0 je napacen: 0,5 t od 3 t"},
        VerdictCase{kSub, " 0 ", kSubX, kSubY, "Odgovor 0 je napacen: 0,5 t od 3 t"},
        // Groups of three digits, and blanks around a number.
        VerdictCase{kSub, "688 000", kSubX, kSubY, "Odgovor 688000 je pravilen: 3 t od 3 t"},
        VerdictCase{kSub, "688000 ", kSubX, kSubY, "Odgovor 688000 je pravilen: 3 t od 3 t"},
        VerdictCase{kSub, "\t688 000\nabc", kSubX, kSubY, "Odgovor 688000 je pravilen: 3 t od 3 t"},
        VerdictCase{kSub, "688 001", kSubX, kSubY, "Odgovor 688001 je napacen: 2,5 t od 3 t"},
        // A sign stays as it was: "+" is dropped, "-" makes a wrong number
        // whose places are still compared.
        VerdictCase{kSub, "+688000", kSubX, kSubY, "Odgovor 688000 je pravilen: 3 t od 3 t"},
        VerdictCase{kSub, "-12 000", kSubX, kSubY, "Odgovor -12000 je napacen: 1,5 t od 3 t"},
        // Anything else earns nothing and is shown as typed.
        VerdictCase{kSub, "6 8 8 0 0 0", kSubX, kSubY, "Odgovor 6 8 8 0 0 0 je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "6880 00", kSubX, kSubY, "Odgovor 6880 00 je napacen: 0 t od 3 t"},
        VerdictCase{kSub, " 688.000 ", kSubX, kSubY, "Odgovor 688.000 je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "abc-7,5", kSubX, kSubY, "Odgovor abc-7,5 je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "+-0", kSubX, kSubY, "Odgovor +-0 je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "0x1F", kSubX, kSubY, "Odgovor 0x1F je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "\n688000", kSubX, kSubY, "Odgovor / je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "4294967296000", kSubX, kSubY, "Odgovor 4294967296000 je napacen: 0 t od 3 t"},
        VerdictCase{kSub, "٦٨٨٠٠٠", kSubX, kSubY, "Odgovor ٦٨٨٠٠٠ je napacen: 0 t od 3 t"},
        // 12345 : 123 = 100 r 45: a 0 for the quotient is off by one from 1.
        VerdictCase{{kDiv1, &ExerciseAnswer::result}, "", 140, 181, "Odgovor / z ostankom 45 je napacen: 0 t od 4 t"},
        VerdictCase{
            {kDiv1, &ExerciseAnswer::result}, "0", 140, 181, "Odgovor 0 z ostankom 45 je napacen: 0,5 t od 4 t"},
        VerdictCase{
            {kDiv1, &ExerciseAnswer::result}, "1OO", 140, 181, "Odgovor 1OO z ostankom 45 je napacen: 0 t od 4 t"},
        VerdictCase{
            {kDiv1, &ExerciseAnswer::remainder}, " ", 140, 181, "Odgovor 100 z ostankom / je napacen: 3 t od 4 t"},
        VerdictCase{
            {kDiv1, &ExerciseAnswer::remainder}, "4 5", 140, 181, "Odgovor 100 z ostankom 4 5 je napacen: 3 t od 4 t"},
        // 12345 x 6789: partial products in groups of three are numbers too.
        VerdictCase{{kMul1, &ExerciseAnswer::partials},
                    "74 070\n86 415\n98 760\n111 105",
                    140,
                    139,
                    "Odgovor / je napacen: 2 t od 3 t"},
        VerdictCase{{kMul1, &ExerciseAnswer::result}, "83 810 205", 140, 139, "83810205 je pravilen: 1 t od 3 t"},
        VerdictCase{
            {kMul1, &ExerciseAnswer::result}, "8381020.5", 140, 139, "Odgovor 8381020.5 je napacen: 0 t od 3 t"}));

// 120 x 180 = 21600: on a blank sheet the empty boxes used to agree with
// the zeros at the end of results.
TEST_F(CommaLocale, ABlankSheetEarnsNothing)
{
    SheetSnapshot sheet = FixedSheet();
    sheet.exercises.mul1 = {120, 180};
    sheet.answers.fill({});
    RecordingPage page;
    const ScoreTally tally = Write(page, sheet).tally;
    EXPECT_EQ(tally.PointsEarned, 0);
    EXPECT_EQ(tally.WrongCount, 8);
    for (const TextAt& t : page.texts())
        EXPECT_FALSE(t.text.startsWith(QStringLiteral("Odgovor 0"))) << t.text.toStdString();
}

// The exercise texts as drawn, in the monospaced font only.
std::vector<TextAt> ExerciseTexts(const RecordingPage& page)
{
    const auto courier = std::find(page.fonts.begin(), page.fonts.end(), "Courier");
    const int courierIndex = static_cast<int>(courier - page.fonts.begin());
    std::vector<TextAt> texts;
    bool inCourier = false;
    for (const PageOp& op : page.ops) {
        if (op.kind == PageOp::Kind::SetFont)
            inCourier = op.font == courierIndex;
        else if (op.kind == PageOp::Kind::PutText && inCourier)
            texts.push_back({op.x1, op.y1, op.text});
    }
    return texts;
}

// Every box holds the longest answer of its kind: the widest 32-bit numbers,
// a whole paragraph or a page pasted in, characters the page cannot print.
class LongestAnswers : public CommaLocale, public ::testing::WithParamInterface<QString> {};

TEST_P(LongestAnswers, StayInTheirColumnAndPushTheRestDown)
{
    const QString longest = GetParam();
    SheetSnapshot sheet = FixedSheet();
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        ExerciseAnswer& a = sheet.answers[i];
        a.result = longest;
        if (OperationOf(i) == Operation::Multiplication)
            a.partials = QStringList(12, longest).join(u'\n');
        if (OperationOf(i) == Operation::Division)
            a.remainder = longest;
    }
    RecordingPage page;
    const GradedSheet graded = Write(page, sheet);

    // Courier 12 is 2.54 mm a character; trailing spaces take no room.
    constexpr float kCharacterMm = 0.6f * 12 * 25.4f / 72;
    std::map<float, float> lastY;  // column x: baseline of the last text
    for (const TextAt& t : ExerciseTexts(page)) {
        // A character beyond the BMP is one on the page.
        const QList<uint> characters = t.text.toUcs4();
        qsizetype width = characters.size();
        while (width > 0 && characters.at(width - 1) == u' ')
            --width;
        const float right = t.x + static_cast<float>(width) * kCharacterMm;
        EXPECT_LE(right, t.x == 20 ? 140 - 2 : 297 - 10) << t.text.toStdString();
        // Within a column every line stands below the one before.
        if (lastY.contains(t.x)) {
            EXPECT_GT(t.y, lastY[t.x]) << t.text.toStdString();
        }
        lastY[t.x] = t.y;
    }

    // Each verdict says what its exercise earned, word and points whole,
    // however many lines it takes.
    std::map<float, QString> column;  // x: the column's lines, one blank apart
    for (const TextAt& t : ExerciseTexts(page))
        column[t.x] += t.text + u' ';
    std::map<float, qsizetype> from;
    for (std::size_t i = 0; i < kExerciseCount; ++i) {
        const CheckResult& check = graded.checks[i];
        const float x = i % 2 == 0 ? 20 : 140;
        const QString tail = check::VerdictTail(check.right, check.earned, check.possible).mid(1) + u' ';
        const qsizetype at = column[x].indexOf(tail, from[x]);
        EXPECT_GE(at, 0) << "exercise " << i << ": " << tail.toStdString();
        if (at >= 0)
            from[x] = at + tail.size();
    }

    // Below every row the next heading stands 7 mm under the lower column.
    const auto texts = page.texts();
    for (const char* heading : {"Odstevanje", "Mnozenje", "Deljenje"}) {
        const auto at = std::find_if(texts.begin(), texts.end(), [&](const TextAt& t) { return t.text == heading; });
        ASSERT_NE(at, texts.end());
        const float above = std::max_element(texts.begin(), at, [](const TextAt& a, const TextAt& b) {
                                return a.y < b.y;
                            })->y;
        EXPECT_EQ(at->y, above + 7) << heading;
    }
    // The grading scale is the last text and stands no lower than on this
    // tallest of sheets without long lines.
    EXPECT_TRUE(texts.back().text.startsWith(QStringLiteral("Kriterij ocenjevanja")));
    EXPECT_EQ(texts.back().y, 201);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongestAnswers,
    ::testing::Values(
        QStringLiteral("-2147483648"), QStringLiteral("-2 147 483 648"), QStringLiteral("12345678"),
        QStringLiteral("Ne vem. Tega nismo se delali pri pouku: deljenje "
                       "z ostankom znam samo z enomestnim deliteljem, "
                       "zato sem pustila prazno in bom vprasala uciteljico."),
        QString(100000, u'7'), QStringLiteral("12\x01\x02\x1b[2J34\x7f56"),
        QStringLiteral("\u200f12345678\u202e87654321\u200f"),
        QString::fromUtf8(
            "😀🧮➗ 12345678 😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀")));

// A shorter sheet (three-digit multiplier, two step lines) leaves room for
// two more lines above the bottom of the page.
TEST_F(CommaLocale, ALongLineTakesThreeLinesWhereThePageHasRoom)
{
    SheetSnapshot sheet = FixedSheet();
    sheet.exercises.mul1 = {12345, 678};
    sheet.exercises.div1 = {10500, 250};
    sheet.answers[kDiv0].result = "4";
    sheet.answers[kSub0].result = QStringLiteral("Ne vem, tega se nismo ucili, bom vprasala doma ali "
                                                 "pa jutri uciteljico, ce ima cas po pouku.");
    RecordingPage page;
    Write(page, sheet);

    const auto texts = page.texts();
    const auto first = std::find_if(texts.begin(), texts.end(), [](const TextAt& t) {
        return t.text.startsWith(QStringLiteral("Odgovor Ne vem"));
    });
    ASSERT_GE(std::distance(first, texts.end()), 3);
    const std::vector<TextAt> verdict(first, first + 3);
    EXPECT_EQ(verdict, (std::vector<TextAt>{{20, 92, "Odgovor Ne vem, tega se nismo ucili, bom"},
                                            {20, 97, "vprasala doma ali pa jutri uciteljico, ce ima"},
                                            {20, 102, "cas po pouku. je napacen: 0 t od 2 t"}}));
    // The next heading and everything after it move down by the two lines.
    const auto heading = std::find_if(texts.begin(), texts.end(), [](const TextAt& t) { return t.text == "Mnozenje"; });
    ASSERT_NE(heading, texts.end());
    EXPECT_EQ(heading->y, 99 + 10);
    EXPECT_EQ(texts.back().y, 191 + 10);
}

// Where the page has no room, a long line keeps to one line and ends in
// "..."; a verdict shortens the pupil's answer instead, keeping its word and
// points.
TEST_F(CommaLocale, ALongLineIsCutWhereThePageHasNoRoom)
{
    SheetSnapshot sheet = FixedSheet();
    sheet.answers[kSub0].result = QStringLiteral("Ne vem, tega se nismo ucili, bom vprasala doma ali pa jutri.");
    sheet.answers[kSub1].result = QStringLiteral("688000");
    sheet.answers[kMul0].partials = QStringList(6, QStringLiteral("690\n0\n2415")).join(u'\n');
    RecordingPage page;
    Write(page, sheet);

    const auto texts = page.texts();
    const auto verdict = std::find_if(texts.begin(), texts.end(),
                                      [](const TextAt& t) { return t.x == 20 && t.y == 92; });
    ASSERT_NE(verdict, texts.end());
    EXPECT_EQ(verdict->text.toStdString(), "Odgovor Ne vem, tega s\u2026 je napacen: 0 t od 2 t");
    // The partial products repeated take the two lines beside the longer
    // right column, and no more.
    const auto procedure = std::find_if(texts.begin(), texts.end(),
                                        [](const TextAt& t) { return t.x == 20 && t.y == 144; });
    ASSERT_NE(procedure, texts.end());
    EXPECT_EQ(procedure->text.toStdString(), "690 0 2415 690 0 2415 690 0 2415 690 0 2415...");
    const auto heading = std::find_if(texts.begin(), texts.end(), [](const TextAt& t) { return t.text == "Mnozenje"; });
    ASSERT_NE(heading, texts.end());
    EXPECT_EQ(heading->y, 99);  // where it always stood
    // A break that leaves its row no taller still takes place.
    EXPECT_NE(std::find(texts.begin(), texts.end(), TextAt{20, 181, "3 t od 3 t"}), texts.end());
    EXPECT_EQ(texts.back().y, 201);
}

struct SummaryCase {
    double earned, possible;
    int correct, wrong;
    const char* summary;
    const char* grade;
    const char* scale;  // nullptr: not checked
};

class SummaryTest : public CommaLocale, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryTest, SummaryGradeAndScale)
{
    const SummaryCase& c = GetParam();
    ScoreTally tally;
    tally.PointsEarned = c.earned;
    tally.PointsPossible = c.possible;
    tally.CorrectCount = c.correct;
    tally.WrongCount = c.wrong;
    tally.ScorePercent = ScorePercentOf(c.earned, c.possible);
    EXPECT_EQ(SummaryText(tally).toStdString(), c.summary);
    EXPECT_EQ(GradeText(GradeOf(tally.ScorePercent, GradingScale{})).toStdString(), c.grade);
    if (c.scale) {
        EXPECT_EQ(GradingScaleText(c.possible, GradingScale{}).toStdString(), c.scale);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SummaryTest,
    ::testing::Values(
        // A limit itself gets the higher grade.
        SummaryCase{9, 20, 2, 6, "Pravilnih: 2   Napacnih: 6   Tock: 9,0 od 20,0 (45,00 %)", "Ocena: Zadostno(2)",
                    "Kriterij ocenjevanja: Zadostno(2) od 9,0 t (45 %); Dobro(3) od 12,8 t (64 %); "
                    "Pravdobro(4) od 15,6 t (78 %); Odlicno(5) od 18,0 t (90 %). "},
        SummaryCase{36, 40, 7, 1, "Pravilnih: 7   Napacnih: 1   Tock: 36,0 od 40,0 (90,00 %)", "Ocena: Odlicno(5)",
                    nullptr},
        SummaryCase{0, 21, 0, 8, "Pravilnih: 0   Napacnih: 8   Tock: 0,0 od 21,0 (0,00 %)", "Ocena: Nezadostno(1)",
                    nullptr},
        // 1750 / 23 = 76.0869...: cut, not raised. Each limit prints the
        // least points that reach it: 45 % of 23 is 10,35, so 10,4; 90 % is
        // exactly 20,7.
        SummaryCase{17.5, 23, 5, 3, "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 23,0 (76,08 %)", "Ocena: Dobro(3)",
                    "Kriterij ocenjevanja: Zadostno(2) od 10,4 t (45 %); Dobro(3) od 14,8 t (64 %); "
                    "Pravdobro(4) od 18,0 t (78 %); Odlicno(5) od 20,7 t (90 %). "},
        // 78 % of 22,5 is 17,55: 17,5 points get a 3, so the scale says 17,6.
        SummaryCase{17.5, 22.5, 5, 3, "Pravilnih: 5   Napacnih: 3   Tock: 17,5 od 22,5 (77,77 %)", "Ocena: Dobro(3)",
                    "Kriterij ocenjevanja: Zadostno(2) od 10,2 t (45 %); Dobro(3) od 14,4 t (64 %); "
                    "Pravdobro(4) od 17,6 t (78 %); Odlicno(5) od 20,3 t (90 %). "},
        SummaryCase{15.5, 20, 4, 4, "Pravilnih: 4   Napacnih: 4   Tock: 15,5 od 20,0 (77,50 %)", "Ocena: Dobro(3)",
                    nullptr},
        SummaryCase{15.6, 20, 4, 4, "Pravilnih: 4   Napacnih: 4   Tock: 15,6 od 20,0 (78,00 %)", "Ocena: Pravdobro(4)",
                    nullptr},
        SummaryCase{8.5, 20, 1, 7, "Pravilnih: 1   Napacnih: 7   Tock: 8,5 od 20,0 (42,50 %)", "Ocena: Nezadostno(1)",
                    nullptr}));

// The page never contradicts itself: for every score a sheet can give, the
// grade printed beside it is the one its own scale line promises, and each
// figure of the scale is the least (to one decimal) that reaches its limit;
// under the default scale and under schools' own, one-decimal limits too.
TEST(GradingScaleTest, AgreesWithTheGradeForEveryScore)
{
    const test::ScopedDefaultLocale locale(test::CommaLocale());
    for (const GradingScale& scale :
         {GradingScale{}, GradingScale{{455, 600, 780, 910}}, GradingScale{{500, 600, 750, 900}},
          GradingScale{{10, 20, 30, 40}}, GradingScale{{1, 2, 999, 1000}}}) {
        for (int possibleHalves = 2; possibleHalves <= 120; ++possibleHalves) {
            const double possible = possibleHalves / 2.0;
            // "... Pravdobro(4) od 17,6 t (78 %); ..." as (grade, tenths of a
            // point, the limit as printed).
            const QString line = GradingScaleText(possible, scale);
            SCOPED_TRACE(line.toStdString());
            struct Step {
                int grade;
                long long tenths;
                QString limit;
            };
            std::vector<Step> steps;
            for (const QString& step : line.section(u':', 1).split(u';')) {
                const QStringList words = step.simplified().split(u' ');
                ASSERT_EQ(words.size(), 6);
                steps.push_back({words[0].mid(words[0].indexOf(u'(') + 1, 1).toInt(),
                                 QString(words[2]).remove(u',').toLongLong(), words[4].mid(1)});
            }
            ASSERT_EQ(steps.size(), 4u);
            for (std::size_t k = 0; k < steps.size(); ++k) {
                const int limit = scale.tenths[k];
                EXPECT_EQ(steps[k].grade, static_cast<int>(k) + 2);
                EXPECT_EQ(steps[k].limit, LimitPercentText(limit, u','));
                // In tenths of a point and of a percent: p reaches the limit
                // where p × 100 / possible >= limit, i.e. 200 p >= limit × halves.
                const long long p = steps[k].tenths;
                EXPECT_GE(200 * p, limit * possibleHalves) << possible;
                EXPECT_LT(200 * (p - 1), limit * possibleHalves) << possible;
            }
            for (int earnedHalves = 0; earnedHalves <= possibleHalves; ++earnedHalves) {
                const double earned = earnedHalves / 2.0;
                int promised = 1;
                for (const Step& step : steps)
                    if (earnedHalves * 5 >= step.tenths)
                        promised = step.grade;
                EXPECT_EQ(GradeText(GradeOf(ScorePercentOf(earned, possible), scale)),
                          QStringLiteral("Ocena: ") + words::PrintedGrade(promised))
                    << earned << " of " << possible;
            }
        }
    }
}

// A school's scale on the page: the grade and the scale line follow it, and a
// one-decimal limit is written with the regional settings' separator.
TEST(GradingScaleTest, ASchoolsScaleOnThePage)
{
    const GradingScale school{{455, 600, 780, 910}};
    {
        const test::ScopedDefaultLocale locale(test::CommaLocale());
        RecordingPage page;
        Write(page, FixedSheet(), school);  // 16 of 22,5 points: 71,11 %
        const auto texts = page.texts();
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[texts.size() - 3].text, QStringLiteral("Ocena: Dobro(3)"));
        EXPECT_EQ(texts.back().text,
                  QStringLiteral("Kriterij ocenjevanja: Zadostno(2) od 10,3 t (45,5 %); Dobro(3) od 13,5 t (60 %); "
                                 "Pravdobro(4) od 17,6 t (78 %); Odlicno(5) od 20,5 t (91 %). "));
    }
    const test::ScopedDefaultLocale locale(test::PointLocale());
    EXPECT_EQ(GradingScaleText(20, school),
              QStringLiteral("Kriterij ocenjevanja: Zadostno(2) od 9.1 t (45.5 %); Dobro(3) od 12.0 t (60 %); "
                             "Pravdobro(4) od 15.6 t (78 %); Odlicno(5) od 18.2 t (91 %). "));
    EXPECT_EQ(GradeText(GradeOf(45.5, school)), QStringLiteral("Ocena: Zadostno(2)"));
    EXPECT_EQ(GradeText(GradeOf(45.49, school)), QStringLiteral("Ocena: Nezadostno(1)"));
    EXPECT_EQ(GradeText(GradeOf(90.99, school)), QStringLiteral("Ocena: Pravdobro(4)"));
}

// Grading chooses the grade on the scale it is given, and the page prints
// that grade: the fixed sheet's 71,11 % under scales that grade it apart.
TEST(GradingScaleTest, TheSheetIsGradedOnTheScaleItIsGiven)
{
    const test::ScopedDefaultLocale locale(test::CommaLocale());
    const struct {
        GradingScale scale;
        int grade;
    } cases[] = {
        {GradingScale{}, 3},
        {GradingScale{{100, 200, 300, 400}}, 5},
        {GradingScale{{700, 712, 800, 900}}, 2},  // 71,11 % is below 71,2 %
        {GradingScale{{800, 850, 900, 950}}, 1},
    };
    for (const auto& c : cases) {
        RecordingPage page;
        const GradedSheet graded = Write(page, FixedSheet(), c.scale);
        EXPECT_EQ(graded.grade, c.grade);
        EXPECT_EQ(graded.scale, c.scale);
        const auto texts = page.texts();
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[texts.size() - 3].text.toStdString(),
                  (QStringLiteral("Ocena: ") + words::PrintedGrade(c.grade)).toStdString());
    }
}

TEST(GradingScaleTest, ValidOnlyRisingFromAboveNothingToAtMostAll)
{
    EXPECT_TRUE(GradingScale{}.Valid());
    EXPECT_TRUE((GradingScale{{1, 2, 3, 1000}}.Valid()));
    for (const GradingScale& bad :
         {GradingScale{{0, 640, 780, 900}}, GradingScale{{450, 450, 780, 900}}, GradingScale{{450, 640, 600, 900}},
          GradingScale{{450, 640, 780, 1001}}, GradingScale{{-10, 640, 780, 900}}})
        EXPECT_FALSE(bad.Valid()) << bad.tenths[0] << " " << bad.tenths[1] << " " << bad.tenths[2] << " "
                                  << bad.tenths[3];
}

TEST(ScorePercentOfTest, NothingEarnedIsZeroWithoutDividing)
{
    EXPECT_EQ(ScorePercentOf(0, 0), 0);
    EXPECT_EQ(ScorePercentOf(0, 23), 0);
    EXPECT_DOUBLE_EQ(ScorePercentOf(17.5, 23), 1750.0 / 23);
}

}  // namespace
}  // namespace kvizomat
